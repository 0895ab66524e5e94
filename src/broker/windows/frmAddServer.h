#pragma once

#include "broker/ConnectUi.h"

#include <QDialog>

class QLineEdit;

// "Add Server": the address, port number and SSH user of a new server entry.
class TfrmAddServer : public QDialog {
public:
    explicit TfrmAddServer(QWidget* Parent = nullptr);

    TServerEntry Entry() const;

    QLineEdit* edtAddress;
    QLineEdit* edtPortNumber;
    QLineEdit* edtSSHusername;
};

// Shows the window; the entry typed, nothing when it was cancelled.
std::optional<TServerEntry> AskNewServerEntry(QWidget* Parent);
