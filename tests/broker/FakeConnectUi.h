#pragma once

#include "broker/ConnectUi.h"

// Stands in for the connect windows: it answers as scripted and counts what a user would have
// been asked. Installed for its lifetime.
class FakeConnectUi : public IConnectUi {
public:
    FakeConnectUi() { SetConnectUi(this); }
    ~FakeConnectUi() override { SetConnectUi(nullptr); }

    std::optional<TServerEntry> Choice;
    QString User;
    QString Password;

    QList<QStringList> ChooserShown; // the lines of each "Connect To"
    int UserAsked = 0;
    int PasswordAsked = 0;

    std::optional<TServerEntry> ChooseServer(const QStringList& ServerLines) override {
        ChooserShown += ServerLines;
        return Choice;
    }
    QString AskSSHUser() override {
        ++UserAsked;
        return User;
    }
    QString AskPlinkPassword() override {
        ++PasswordAsked;
        return Password;
    }
};
