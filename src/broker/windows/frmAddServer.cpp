/*
 * Collects the three texts of a new server entry in a modal dialog. AskNewServerEntry runs the
 * form and reads it through Entry() only after OK, so a cancelled window never yields a half-typed
 * entry.
 */
#include "frmAddServer.h"

#include "FormRows.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmAddServer::TfrmAddServer(QWidget* Parent)
    : QDialog(Parent), edtAddress(new QLineEdit(this)), edtPortNumber(new QLineEdit(this)),
      edtSSHusername(new QLineEdit(this)) {
    setObjectName(QStringLiteral("frmAddServer"));
    edtAddress->setObjectName(QStringLiteral("edtAddress"));
    edtPortNumber->setObjectName(QStringLiteral("edtPortNumber"));
    edtSSHusername->setObjectName(QStringLiteral("edtSSHusername"));
    setWindowTitle(QStringLiteral("Add Server"));
    edtAddress->setToolTip(QStringLiteral("Enter Server Address, either as Server Name or IP Address"));
    edtPortNumber->setToolTip(QStringLiteral("Enter the Port Number to use for this server"));
    auto* user = new QHBoxLayout;
    user->addWidget(edtSSHusername);
    auto* lblExample = new QLabel(QStringLiteral("(xxxhalvo)"), this);
    lblExample->setObjectName(QStringLiteral("lblExample"));
    user->addWidget(lblExample);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Address:"), edtAddress);
    fields->addRow(QStringLiteral("Port Number:"), edtPortNumber);
    fields->addRow(QStringLiteral("SSH Username:"), user);
    NameRowLabels(fields);
    // The button box only emits accepted and rejected; the window closes because these are
    // connected to the dialog's own slots below.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("pnlButtons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
}

// The fields are returned exactly as typed: nothing is trimmed, the port stays text and empty
// fields are allowed, so a caller that needs a valid number must check it.
TServerEntry TfrmAddServer::Entry() const {
    return {edtAddress->text(), edtPortNumber->text(), edtSSHusername->text()};
}

// The form lives on the stack, so the entry is copied out before the form and its fields are
// destroyed.
std::optional<TServerEntry> AskNewServerEntry(QWidget* Parent) {
    TfrmAddServer form(Parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.Entry();
}
