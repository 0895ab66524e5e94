/*
 * Lets the user pick a server from a list, or add one, and keeps the pick in FChosen. The combo
 * box and ServerPairs hold the same lines in the same order, so an index into one is valid for the
 * other. Choose() fills the panels from a line, and TakeChoice() later reads port and user back
 * from those panels, so Choose() must have run for the selected line before OK is usable.
 */
#include "rpcConfig.h"

#include "FormRows.h"

#include "frmAddServer.h"

#include "broker/HostAddress.h"
#include "broker/ServerChooser.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// These window flags give a title bar without a close button, so the window is left through its
// own buttons or Escape. AskNewServer is held as a function, which lets the add-server question be
// replaced without touching AddServer().
TrpcConfig::TrpcConfig(const QStringList& ServerLines, QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      AskNewServer([this] { return AskNewServerEntry(this); }), cboServer(new QComboBox(this)),
      pnlAddress(new QLabel(this)), pnlPort(new QLabel(this)), pnlSSHUsername(new QLabel(QStringLiteral("xxxHALVO"), this)),
      btnOk(new QPushButton(QStringLiteral("&OK"), this)), btnCancel(new QPushButton(QStringLiteral("&Cancel"), this)),
      btnHelp(new QPushButton(QStringLiteral("&Help"), this)), btnNew(new QPushButton(QStringLiteral("&New"), this)),
      ServerPairs(ServerLines) {
    setObjectName(QStringLiteral("rpcConfig"));
    cboServer->setObjectName(QStringLiteral("cboServer"));
    pnlAddress->setObjectName(QStringLiteral("pnlAddress"));
    pnlPort->setObjectName(QStringLiteral("pnlPort"));
    pnlSSHUsername->setObjectName(QStringLiteral("pnlSSHUsername"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnNew->setObjectName(QStringLiteral("btnNew"));
    setWindowTitle(QStringLiteral("Connect To"));
    cboServer->setToolTip(QStringLiteral("Choose a Server Name"));
    cboServer->setAccessibleName(QStringLiteral("Server"));
    cboServer->addItems(ServerPairs);
    auto* panels = new QFormLayout;
    panels->addRow(QStringLiteral("Address:"), pnlAddress);
    panels->addRow(QStringLiteral("Port:"), pnlPort);
    panels->addRow(QStringLiteral("SSHUsername:"), pnlSSHUsername);
    NameRowLabels(panels);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {btnOk, btnCancel, btnHelp, btnNew})
        buttons->addWidget(button);
    btnOk->setDefault(true);
    // Stays disabled until Choose() has filled the panels; with an empty list that happens only
    // after a server is added.
    btnOk->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cboServer);
    layout->addLayout(panels);
    layout->addLayout(buttons);

    // activated is sent for the user's own selection but not for setCurrentIndex(), which is why
    // the code calls Choose() itself after setting an index.
    connect(cboServer, &QComboBox::activated, this, &TrpcConfig::Choose);
    connect(btnOk, &QPushButton::clicked, this, &TrpcConfig::TakeChoice);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnNew, &QPushButton::clicked, this, &TrpcConfig::AddServer);
    // The first entry is shown as chosen, so OK alone takes it.
    if (!ServerPairs.isEmpty()) {
        cboServer->setCurrentIndex(0);
        Choose(0);
    }
}

void TrpcConfig::Choose(int Index) {
    // value() gives an empty string for an index outside the list instead of failing.
    const TServerEntry entry = ServerEntryFromLine(ServerPairs.value(Index));
    pnlPort->setText(entry.Port);
    pnlSSHUsername->setText(entry.SSHUser);
    FServer = entry.Server;
    btnOk->setEnabled(true);
    // The address lookup comes last, so the port, the user and the OK button are already set
    // before it starts.
    pnlAddress->setText(AddressOfHost(FServer));
}

void TrpcConfig::AddServer() {
    const std::optional<TServerEntry> entry = AskNewServer();
    if (!entry)
        return;
    // The list and the combo box grow together to keep their indexes equal: with three servers
    // present, the new one gets index 3 in both and is selected at once.
    ServerPairs += AddServerEntry(*entry);
    cboServer->addItem(ServerPairs.last());
    cboServer->setCurrentIndex(static_cast<int>(ServerPairs.size()) - 1);
    Choose(cboServer->currentIndex());
}

void TrpcConfig::TakeChoice() {
    // The name comes from the selected line and the rest from the panels; the looked-up address is
    // display only and is not part of the result. FChosen is set before accept() closes the
    // window.
    FChosen = TServerEntry{ServerEntryFromLine(cboServer->currentText()).Server, pnlPort->text(), pnlSSHUsername->text()};
    accept();
}

// A lookup still running for the panel must not outlive the window.
void TrpcConfig::done(int Result) {
    // Accepting and rejecting both end in done(), so this one place covers every button that
    // closes the window.
    AbortHostLookup();
    QDialog::done(Result);
}
