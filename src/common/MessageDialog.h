#pragma once

#include "platform/Form.h"

#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <map>
#include <optional>
#include <set>

class QPushButton;

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
// In the order the dialog shows them.
enum class TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };
using TMsgDlgButtons = std::set<TMsgDlgBtn>;

// The message dialog: an icon by kind (none for a custom one), the message as plain text, a
// centred row of buttons, at least a quarter of the screen wide. Each button closes it with its
// modal result; Escape and the window's close box answer Cancel when there is one, or the only
// button, and do nothing otherwise.
//
// For a screen reader the caption ends with " Dialog", and the message is also held by a text
// placed above the visible area that takes the focus first, so it is read before anything else.
class TMessageDialog : public QDialog {
    Q_OBJECT
public:
    // Without a default button the first one is the default. No buttons at all gives OK.
    TMessageDialog(const QString& Msg, const QString& Caption, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                   std::optional<TMsgDlgBtn> DefaultButton, bool ScreenReader);

    TMsgDlgType DlgType() const { return FDlgType; }
    QString Message() const { return FMessage; }
    QList<TMsgDlgBtn> Buttons() const;
    QPushButton* Button(TMsgDlgBtn Button) const;
    QPushButton* DefaultButton() const { return FDefaultButton; }

    void reject() override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    TMsgDlgType FDlgType;
    QString FMessage;
    std::map<TMsgDlgBtn, QPushButton*> FButtons;
    QPushButton* FDefaultButton = nullptr;
    QWidget* FFirstFocus = nullptr; // takes the focus when the dialog is shown
};

// The screen reader's copy of the message: it holds the focus briefly (500 ms after it gets
// it) and then hands it to the button, which Enter or Space on the text also clicks.
class TStaticText4ScreenReader : public QLabel {
    Q_OBJECT
public:
    TStaticText4ScreenReader(const QString& Text, QPushButton* Button, QWidget* Owner);

protected:
    void focusInEvent(QFocusEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    QPushButton* FButton;
    QTimer FTimer;
};
