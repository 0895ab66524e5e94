#pragma once

#include <QString>
#include <vector>

// The status each stored entry of a form's accessibility settings carries.
enum class TKW508AccessibilityStatus { stsOK, stsNoTabStop, stsDefault, stsNoData };

QString StatusName(TKW508AccessibilityStatus Status);

struct TDFMColumnData {
    int fColumn = -1;
    bool fValue = true;
};

// One entry of the settings a form class stores for a control.
struct TDFMData {
    QString ComponentName, LabelName, PropertyName, Text;
    TKW508AccessibilityStatus Status = TKW508AccessibilityStatus::stsNoData;
    std::vector<TDFMColumnData> Columns;
};

// The form notation of the settings: a list of one list per control, of quoted strings
// ("Key = value"), a bare "Columns" followed by a list of "n = True|False". Unknown keys, strings
// without " = " and anything unreadable are skipped.
std::vector<TDFMData> ReadAccessDataText(const QString& Data);
// The notation as a form stores it: each inner list in the key order above, the status always.
QString WriteAccessDataText(const std::vector<TDFMData>& Entries);
