#pragma once

#include "broker/ConnectUi.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

// "Connect To": the listed servers, one a line "server,port=SSH user"; a chosen entry shows its
// address, port and SSH user. "&New" adds an entry to the user's list and chooses it.
class TrpcConfig : public QDialog {
public:
    explicit TrpcConfig(const QStringList& ServerLines, QWidget* Parent = nullptr);

    // The entry taken with OK; nothing after Cancel.
    const std::optional<TServerEntry>& Chosen() const { return FChosen; }

    // What "&New" asks for; the "Add Server" window unless replaced.
    std::function<std::optional<TServerEntry>()> AskNewServer;

    QComboBox* cboServer;
    QLabel* pnlAddress;
    QLabel* pnlPort;
    QLabel* pnlSSHUsername;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPushButton* btnHelp;
    QPushButton* btnNew;

    void done(int Result) override;

private:
    void Choose(int Index);
    void AddServer();
    void TakeChoice();

    QStringList ServerPairs;
    QString FServer; // of the entry chosen last
    std::optional<TServerEntry> FChosen;
};
