/*
 * Declares the Qt implementation of the sign-on's user interface. Its methods build their windows
 * per call, so the only state that lasts between calls is the stack of replaced exception
 * handlers.
 */
#pragma once

#include "broker/SignonUi.h"

#include "platform/Application.h"

#include <vector>

// The sign-on's windows on Qt Widgets. The program installs one with SetSignonUi.
class TSignonWindows : public ISignonUi {
public:
    bool SignonWindow(TCalvane& Broker, const TSignonSetup& Setup) override;
    void SystemUseNotification(TCalvane& Broker, const QString& ConnectionLine) override;
    std::optional<QString> ChooseDivision(const QStringList& Divisions) override;
    bool ChangeVerifyCode(TCalvane& Broker, const QString& OldVerifyCode) override;
    void ReplaceExceptionHandler() override;
    void RestoreExceptionHandler() override;
    void ErrorBox(const QString& Text) override;
    void WarningBox(const QString& Text) override;
    void InformationBox(const QString& Text) override;

private:
    // Newest last; each restore takes one off the end.
    std::vector<TApplication::TExceptionEvent> FSavedHandlers;
};
