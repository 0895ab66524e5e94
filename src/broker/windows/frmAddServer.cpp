#include "frmAddServer.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmAddServer::TfrmAddServer(QWidget* Parent)
    : QDialog(Parent), edtAddress(new QLineEdit(this)), edtPortNumber(new QLineEdit(this)),
      edtSSHusername(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Add Server"));
    edtAddress->setToolTip(QStringLiteral("Enter Server Address, either as Server Name or IP Address"));
    edtPortNumber->setToolTip(QStringLiteral("Enter the Port Number to use for this server"));
    auto* user = new QHBoxLayout;
    user->addWidget(edtSSHusername);
    user->addWidget(new QLabel(QStringLiteral("(xxxhalvo)"), this));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Address:"), edtAddress);
    fields->addRow(QStringLiteral("Port Number:"), edtPortNumber);
    fields->addRow(QStringLiteral("SSH Username:"), user);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
}

TServerEntry TfrmAddServer::Entry() const {
    return {edtAddress->text(), edtPortNumber->text(), edtSSHusername->text()};
}

std::optional<TServerEntry> AskNewServerEntry(QWidget* Parent) {
    TfrmAddServer form(Parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.Entry();
}
