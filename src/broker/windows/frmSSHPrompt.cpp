/*
 * Asks for one line of text in a modal dialog, with the echo mode chosen by the caller. The
 * constructor stacks the instructions, the field and OK, and Ask() runs the window and reads the
 * field.
 */
#include "frmSSHPrompt.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmSSHPrompt::TfrmSSHPrompt(const QString& Caption, const QStringList& Instructions, bool Secret, QWidget* Parent)
    : QDialog(Parent), edtAnswer(new QLineEdit(this)) {
    setObjectName(QStringLiteral("frmSSHPrompt"));
    edtAnswer->setObjectName(QStringLiteral("edtAnswer"));
    setWindowTitle(Caption);
    auto* layout = new QVBoxLayout(this);
    for (const QString& line : Instructions) {
        auto* label = new QLabel(line, this);
        // The label is not in the layout yet, so count() numbers the labels from 0: two
        // instructions give lblInstruction0 and lblInstruction1.
        label->setObjectName(QStringLiteral("lblInstruction%1").arg(layout->count()));
        layout->addWidget(label);
    }
    edtAnswer->setAccessibleName(Caption);
    if (Secret) {
        edtAnswer->setEchoMode(QLineEdit::Password);
        edtAnswer->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    }
    layout->addWidget(edtAnswer);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName(QStringLiteral("pnlButtons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    edtAnswer->setFocus();
}

// The result of exec() is not looked at, so closing with Escape also returns whatever the field
// holds.
QString TfrmSSHPrompt::Ask() {
    exec();
    return edtAnswer->text();
}
