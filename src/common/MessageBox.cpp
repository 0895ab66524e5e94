/*
 * Translates message-box flags into a dialog kind, buttons and a default button, then shows a
 * TMessageDialog and returns its result. Every dialog built here passes through ShowMessageDialog,
 * which applies the main font size and hands it to the installed presenter or runs it modally.
 * Status texts take another path, as a message sent to the main form.
 */
#include "MessageBox.h"

#include "FontHelpers.h"
#include "ScreenReader.h"

#include "platform/Form.h"
#include "platform/Messages.h"

#include <utility>

namespace {

TMessageDialogPresenter gPresenter;

TMsgDlgType DlgTypeOf(int Flags) {
    // The icon bits are compared as one number, not tested singly: MB_ICONWARNING is 48, which is
    // the error and question bits together.
    switch (Flags & 0xF0) {
    case MB_ICONERROR:
        return TMsgDlgType::mtError;
    case MB_ICONQUESTION:
        return TMsgDlgType::mtConfirmation;
    case MB_ICONWARNING:
        return TMsgDlgType::mtWarning;
    case MB_ICONINFORMATION:
        return TMsgDlgType::mtInformation;
    default:
        return TMsgDlgType::mtCustom;
    }
}

// The buttons in the order the default-button bits count them.
QList<TMsgDlgBtn> ButtonsOf(int Flags) {
    using enum TMsgDlgBtn;
    switch (Flags & 7) {
    case MB_OKCANCEL:
        return {mbOK, mbCancel};
    case MB_ABORTRETRYIGNORE:
        return {mbAbort, mbRetry, mbIgnore};
    case MB_YESNOCANCEL:
        return {mbYes, mbNo, mbCancel};
    case MB_YESNO:
        return {mbYes, mbNo};
    case MB_RETRYCANCEL:
        return {mbRetry, mbCancel};
    default:
        return {mbOK};
    }
}

} // namespace

TMessageBoxLayout MessageBoxLayout(int Flags) {
    const QList<TMsgDlgBtn> buttons = ButtonsOf(Flags);
    // 256 gives index 1 and 512 gives index 2. An index past the last button falls back to the
    // first one below.
    const qsizetype defaultIndex = (Flags & (MB_DEFBUTTON2 | MB_DEFBUTTON3)) >> 8;
    // The default is looked up in the list because the set reorders the buttons: for
    // MB_RETRYCANCEL the list starts with Retry, while the set starts with Cancel.
    return {DlgTypeOf(Flags), TMsgDlgButtons(buttons.begin(), buttons.end()),
            buttons.value(defaultIndex, buttons.first())};
}

int ShowMessageBox(const QString& Text, const QString& Caption, int Flags) {
    const TMessageBoxLayout layout = MessageBoxLayout(Flags);
    return ShowMessageDialog(Text, Caption, layout.DlgType, layout.DefaultButton, layout.Buttons);
}

int ShowMessageDialog(const QString& Msg, const QString& Caption, TMsgDlgType DlgType,
                      std::optional<TMsgDlgBtn> DefaultButton, const TMsgDlgButtons& Buttons) {
    TMessageDialog dialog(Msg, Caption, DlgType, Buttons, DefaultButton, ScreenReaderActive());
    if (MainForm()) {
        QFont font = dialog.font();
        font.setPointSize(MainFontSize());
        dialog.setFont(font);
    }
    // The dialog lives on the stack, so a presenter must not keep its reference after returning.
    return gPresenter ? gPresenter(dialog) : dialog.exec();
}

bool ShowMessageIf(bool Condition, const QString& Text, const QString& Caption) {
    if (Condition)
        ShowMessageBox(Text, Caption, MB_OK);
    return Condition;
}

TMessageDialogPresenter SetMessageDialogPresenter(TMessageDialogPresenter Presenter) {
    // Returning the old presenter lets a caller put it back afterwards.
    return std::exchange(gPresenter, std::move(Presenter));
}

void ShowStatusText(const QString& Text) {
    if (TForm* main = MainForm())
        SendMessage(main, UM_STATUSTEXT, 0, reinterpret_cast<qintptr>(&Text));
}
