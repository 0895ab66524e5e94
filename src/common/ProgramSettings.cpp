/*
 * Function-local statics build each value on its first use and hand that same one to all later
 * callers.
 */
#include "ProgramSettings.h"

#include <QApplication>
#include <QStyle>

TStringList& EncounterFormDiagnoses() {
    static TStringList list;
    return list;
}

TStringList& DiagnosisSectionExtras() {
    static TStringList list;
    return list;
}

int VScrollBarWidth() {
    static const int width = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return width;
}
