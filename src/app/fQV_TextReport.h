#pragma once

#include "controls/fBase508Form.h"

#include <QStringList>

class QPlainTextEdit;
class QPushButton;

// The report box until the program's own exists: the lines in a fixed-width, read-only text,
// with OK, and no printing.
class TfrmTextReport : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmTextReport(TComponent* AOwner);

    QPlainTextEdit* const memReport;
    QWidget* const pnlBottom;
    QPushButton* const btnOK;

    // Esc closes the report, as OK does.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
};

// Shows Lines under Title modally, and frees the window afterwards.
void ShowTextReport(const QStringList& Lines, const QString& Title);
