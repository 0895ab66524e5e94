#pragma once

#include <QApplication>
#include <QSet>
#include <exception>
#include <functional>
#include <map>

// The application object. Qt must never see an exception cross its event loop, so every event
// goes through notify, which hands an exception escaping a handler to HandleException and lets
// the program go on. The input hooks see the keyboard and mouse events before the controls do.
// The message of any exception, for texts that quote it.
QString ExceptionMessage(std::exception_ptr E);

class TApplication : public QApplication {
    Q_OBJECT
public:
    using TExceptionEvent = std::function<void(QObject* Sender, std::exception_ptr E)>;
    // Told of every key press and release and every mouse button and wheel event, before its
    // receiver handles it; mouse moves are not passed.
    using TInputHook = std::function<void(QObject* Receiver, const QEvent* Event)>;

    TApplication(int& argc, char** argv);

    bool notify(QObject* Receiver, QEvent* Event) override;

    // Runs OnException, or shows the exception's message when there is none. Never throws: an
    // exception from OnException itself is shown the same way.
    void HandleException(QObject* Sender, std::exception_ptr E);
    TExceptionEvent OnException;

    // Hooks may remove themselves, or each other, while they are told.
    int AddInputHook(TInputHook Hook);
    void RemoveInputHook(int Token);

    // The key (a Qt::Key) has been pressed in this application and not yet released. Keys held
    // while the application lost the focus are forgotten.
    bool KeyDown(int Key) const { return FKeysDown.contains(Key); }

private:
    void RunInputHooks(QObject* Receiver, const QEvent* Event);
    void TrackKeys(const QEvent* Event);
    void ShowException(std::exception_ptr E);

    std::map<int, TInputHook> FInputHooks;
    int FNextHookToken = 1;
    QSet<int> FKeysDown;
};

// The running application object, or nullptr when the program did not start one of ours.
TApplication* Application();

// The application's title, which its dialogs and its local folders are named after; the
// application name until the program sets one.
QString ApplicationTitle();
void SetApplicationTitle(const QString& Title);

// The help file the application's help opens; "" for none.
QString ApplicationHelpFile();
void SetApplicationHelpFile(const QString& FileName);
