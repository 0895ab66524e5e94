#include "frmSSHPrompt.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmSSHPrompt::TfrmSSHPrompt(const QString& Caption, const QStringList& Instructions, bool Secret, QWidget* Parent)
    : QDialog(Parent), edtAnswer(new QLineEdit(this)) {
    setWindowTitle(Caption);
    auto* layout = new QVBoxLayout(this);
    for (const QString& line : Instructions)
        layout->addWidget(new QLabel(line, this));
    edtAnswer->setAccessibleName(Caption);
    if (Secret) {
        edtAnswer->setEchoMode(QLineEdit::Password);
        edtAnswer->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    }
    layout->addWidget(edtAnswer);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    edtAnswer->setFocus();
}

QString TfrmSSHPrompt::Ask() {
    exec();
    return edtAnswer->text();
}
