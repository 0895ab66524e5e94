#pragma once

#include "SignonConfiguration.h"

#include <QDialog>

class QButtonGroup;
class QRadioButton;

// "Sign-on Properties": where the sign-on windows open, how large, and the colours and font of
// their introductory text. OK accepts the choice, "&Defaults" closes with DefaultsResult.
class TfrmSignonConfig : public QDialog {
public:
    static constexpr int DefaultsResult = 5;

    explicit TfrmSignonConfig(QWidget* Parent);

    TSignonChoice Choice() const;
    // "Are you sure you want to reset all settings to their defaults?"
    bool ConfirmReset();

private:
    void ChooseBackground(int Index);
    void ChooseFont();

    QButtonGroup* FPosition;
    QButtonGroup* FSize;
    QRadioButton* FBackCurrent;
    TSignonChoice FChoice;
};

// The "Configuration Selection Question" window: true for OK, false for NO.
bool AskConfigurationQuestion(QWidget* Parent, const QString& Question);
