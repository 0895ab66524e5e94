#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;

// The one-field windows of the SSH tunnel start, "Enter SSH username" and "Enter Plink
// Password": the instruction lines above the field, and OK, which closes it.
class TfrmSSHPrompt : public QDialog {
public:
    // A secret field shows "*" for every character typed.
    TfrmSSHPrompt(const QString& Caption, const QStringList& Instructions, bool Secret, QWidget* Parent = nullptr);

    // Shows the window and returns what was typed.
    QString Ask();

    QLineEdit* edtAnswer;
};
