#pragma once

#include <QDialog>
#include <exception>

class QPlainTextEdit;

// "Error Encountered": a message in a scrolling fixed-pitch memo; also the broker's about box.
class TfrmErrMsg : public QDialog {
public:
    explicit TfrmErrMsg(QWidget* Parent = nullptr);

    void SetMessage(const QString& Text);

    // The application's exception handler while the window sign-on runs.
    static void CALVShowException(QObject* Sender, std::exception_ptr E);

private:
    QPlainTextEdit* mmoErrorMessage;
};

// The sign-on error box: the text with the error icon and no caption.
void ShowSignonErrorBox(const QString& Text);
