#pragma once

#include "broker/SignonUi.h"

#include <QList>
#include <QString>
#include <QStringList>

// Stands in for the sign-on windows: it types scripted codes into the sign-on window, picks a
// division as told and changes an expired verify code, and records what a user would have seen.
// Installed as the sign-on's windows for its lifetime.
class FakeSignonUi : public ISignonUi {
public:
    enum class Pick { TheDefault, Nothing, AForeignDivision };

    FakeSignonUi();
    ~FakeSignonUi() override;

    QList<QStringList> Typed;  // {access, verify} per press of OK, in order; then Cancel
    Pick DivisionPick = Pick::TheDefault;
    QString NewVerifyCode;

    // "window", "division", "change", "notification", and the boxes as "error: <text>" ...
    QStringList Seen;
    TSignonSetup Setup;
    QString NotificationLine; // the connection line of the last system-use notification
    int HandlersReplaced = 0;
    int HandlersRestored = 0;

    bool SignonWindow(TCalvane& Broker, const TSignonSetup& Setup) override;
    void SystemUseNotification(TCalvane& Broker, const QString& ConnectionLine) override;
    std::optional<QString> ChooseDivision(const QStringList& Divisions) override;
    bool ChangeVerifyCode(TCalvane& Broker, const QString& OldVerifyCode) override;
    void ReplaceExceptionHandler() override { ++HandlersReplaced; }
    void RestoreExceptionHandler() override { ++HandlersRestored; }
    void ErrorBox(const QString& Text) override { Seen += "error: " + Text; }
    void WarningBox(const QString& Text) override { Seen += "warning: " + Text; }
    void InformationBox(const QString& Text) override { Seen += "information: " + Text; }
};
