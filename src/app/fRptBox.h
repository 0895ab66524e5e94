#pragma once

#include "controls/fBase508Form.h"

#include <QSize>
#include <QStringList>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// What the report box's size is made of, in pixels.
struct TReportBoxMeasure {
    int LineCount = 0;
    int WidestLine = 0;      // in the measuring label's font
    int LineHeight = 0;      // of the measuring label
    int ButtonPanelHeight = 0;
    int ScrollBarWidth = 0;
    QSize Screen;
};
// The client size for the text: wide enough for its widest line, high enough for all its lines
// and the buttons, within the limits of the screen.
QSize ReportBoxClientSize(const TReportBoxMeasure& Measure);
// The box cannot be made lower than this at the main window's font size.
int ReportBoxMinHeight(int FontSize);

// A read-only text in a fixed-pitch font, sized to the text, that can be copied from and,
// when allowed, printed in pages.
class TfrmReportBox : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmReportBox(TComponent* AOwner);

    QPlainTextEdit* const memReport;
    QLabel* const lblFontTest;
    QWidget* const pnlButton;
    QPushButton* const cmdPrint;
    QPushButton* const cmdClose;
    QAction* const mnuCopy;

    bool PrintHeader() const { return fPrintHeader; }
    void SetPrintHeader(bool Value) { fPrintHeader = Value; }

    // Esc closes the box, as "Close" does.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

private:
    void cmdPrintClick();

    bool fPrintHeader = false;
};

// The box for Lines under Title, not shown yet; Print shows only when AllowPrint.
TfrmReportBox* CreateReportBox(const QStringList& Lines, const QString& Title, bool AllowPrint, bool PrintHeader);
// The same shown modally, and freed once closed.
void ReportBox(const QStringList& Lines, const QString& Title, bool AllowPrint, bool PrintHeader);
