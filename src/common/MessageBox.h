#pragma once

#include "MessageDialog.h"

#include <QList>
#include <QString>
#include <functional>

// The platform's message-box flags: buttons in the low three bits, the icon in 16 to 64, the
// default button in 256 (second) and 512 (third).
constexpr int MB_OK = 0;
constexpr int MB_OKCANCEL = 1;
constexpr int MB_ABORTRETRYIGNORE = 2;
constexpr int MB_YESNOCANCEL = 3;
constexpr int MB_YESNO = 4;
constexpr int MB_RETRYCANCEL = 5;
constexpr int MB_ICONERROR = 16;
constexpr int MB_ICONQUESTION = 32;
constexpr int MB_ICONWARNING = 48;
constexpr int MB_ICONINFORMATION = 64;
constexpr int MB_DEFBUTTON2 = 256;
constexpr int MB_DEFBUTTON3 = 512;

// What a flag combination shows. Combinations that name no buttons show OK.
struct TMessageBoxLayout {
    TMsgDlgType DlgType;
    TMsgDlgButtons Buttons;
    TMsgDlgBtn DefaultButton;
};
TMessageBoxLayout MessageBoxLayout(int Flags);

// The one message box of the program: the number of the button pressed, 1 OK, 2 Cancel,
// 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No.
int ShowMessageBox(const QString& Text, const QString& Caption, int Flags);
// The message dialog in the main window's font size, for a screen reader as TMessageDialog
// describes; the modal result of the button pressed.
int ShowMessageDialog(const QString& Msg, const QString& Caption, TMsgDlgType DlgType,
                      std::optional<TMsgDlgBtn> DefaultButton, const TMsgDlgButtons& Buttons);
// Condition; when it holds, the text is shown with OK first.
bool ShowMessageIf(bool Condition, const QString& Text, const QString& Caption);

// Shows the dialog and returns its modal result. The default runs it modally; tests put in one
// that answers as scripted, with or without looking at the dialog.
using TMessageDialogPresenter = std::function<int(TMessageDialog& Dialog)>;
// Returns the presenter it replaces; an empty one restores the default.
TMessageDialogPresenter SetMessageDialogPresenter(TMessageDialogPresenter Presenter);

// The window message that carries a status text to the main window.
constexpr int UM_STATUSTEXT = 1326;
// Sent to the main window, when there is one, with the address of Text in LParam. No window
// of the program shows it yet.
void ShowStatusText(const QString& Text);
