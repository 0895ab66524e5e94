/*
 * Runs the application's events through notify, which shields Qt's event loop from exceptions. For
 * keyboard and mouse events sent to widgets it first records the key state, then tells the input
 * hooks, then drops Alt letters that a text field would type, and last lets Qt deliver. An
 * escaping exception goes to OnException, or to a message box when there is no handler or the
 * handler throws.
 */
#include "Application.h"

#include "Exception.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <vector>

namespace {

bool IsInputEvent(QEvent::Type Type) {
    switch (Type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

// An Alt key that names no enabled mnemonic reaches the focused control as a key press, and a
// text field would type its letter into what the user wrote; a desktop drops it.
bool IsUnclaimedAltLetter(const QObject* Receiver, const QEvent* Event) {
    if (Event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(Event);
    // The keypad flag is ignored. Ctrl with Alt does not match, so AltGr characters, which Windows
    // reports that way, can still be typed.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::AltModifier && mods != (Qt::AltModifier | Qt::ShiftModifier))
        return false;
    if (key->text().isEmpty() || !key->text().at(0).isPrint())
        return false;
    return qobject_cast<const QLineEdit*>(Receiver) || qobject_cast<const QTextEdit*>(Receiver) ||
           qobject_cast<const QPlainTextEdit*>(Receiver) || qobject_cast<const QAbstractSpinBox*>(Receiver);
}

} // namespace

QString ExceptionMessage(std::exception_ptr E) {
    try {
        // E must hold an exception: rethrowing a null pointer is undefined.
        std::rethrow_exception(E);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("An unknown exception occurred.");
    }
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

namespace {

QString gTitle;
QString gHelpFile;

} // namespace

QString ApplicationTitle() {
    return gTitle.isEmpty() ? QCoreApplication::applicationName() : gTitle;
}

void SetApplicationTitle(const QString& Title) {
    gTitle = Title;
}

QString ApplicationHelpFile() {
    return gHelpFile;
}

void SetApplicationHelpFile(const QString& FileName) {
    gHelpFile = FileName;
}

TApplication* Application() {
    return qobject_cast<TApplication*>(QCoreApplication::instance());
}

bool TApplication::notify(QObject* Receiver, QEvent* Event) {
    try {
        // Qt hands a window's input to the window first and then to the widget, so only the
        // widget's delivery counts; propagation to parents happens inside one notify.
        if (Receiver->isWidgetType() && IsInputEvent(Event->type())) {
            // Tracked before the hooks run, so KeyDown already reflects this event when a hook
            // asks.
            TrackKeys(Event);
            RunInputHooks(Receiver, Event);
            if (IsUnclaimedAltLetter(Receiver, Event))
                return true;
        } else if (Event->type() == QEvent::ApplicationDeactivate) {
            // A release that happens while another application has the focus does not arrive here,
            // so the key would go on counting as held.
            FKeysDown.clear();
        }
        return QApplication::notify(Receiver, Event);
    } catch (...) {
        HandleException(Receiver, std::current_exception());
        return false;
    }
}

void TApplication::HandleException(QObject* Sender, std::exception_ptr E) {
    if (OnException) {
        try {
            OnException(Sender, E);
            return;
        } catch (...) {
            // The handler's own exception replaces the first one and is the one shown.
            E = std::current_exception();
        }
    }
    ShowException(E);
}

void TApplication::ShowException(std::exception_ptr E) {
    const QString message = ExceptionMessage(E);
    // The separate format string keeps percent signs in the message from being read as directives.
    qCritical("%s", qUtf8Printable(message));
    QMessageBox::critical(nullptr, applicationName(), message);
}

int TApplication::AddInputHook(TInputHook Hook) {
    const int token = FNextHookToken++;
    FInputHooks.emplace(token, std::move(Hook));
    return token;
}

void TApplication::RemoveInputHook(int Token) {
    FInputHooks.erase(Token);
}

// Works from a list of tokens taken up front. With hooks 1, 2 and 3, if 1 removes 2, the lookup
// for 2 fails and 3 is told next; a hook added meanwhile waits for a later event.
void TApplication::RunInputHooks(QObject* Receiver, const QEvent* Event) {
    std::vector<int> tokens;
    for (const auto& [token, hook] : FInputHooks)
        tokens.push_back(token);
    for (const int token : tokens)
        if (const auto found = FInputHooks.find(token); found != FInputHooks.end()) {
            const TInputHook hook = found->second; // the hook may remove itself
            hook(Receiver, Event);
        }
}

void TApplication::TrackKeys(const QEvent* Event) {
    const auto type = Event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return;
    const auto* key = static_cast<const QKeyEvent*>(Event);
    // A held key may repeat as release and press pairs; skipping them keeps it down until the real
    // release.
    if (key->isAutoRepeat())
        return;
    if (type == QEvent::KeyPress)
        FKeysDown.insert(key->key());
    else
        FKeysDown.remove(key->key());
}
