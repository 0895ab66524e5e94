/*
 * Manages the single call-log window. The pointer to it becomes null by itself when the window is
 * destroyed, so each command tests it and does nothing without a window. Text is accepted only
 * after EnsureRPCLog has run and found or created one.
 */
#include "RPCLogWindow.h"

#include "frmRPCLog.h"

#include "common/FontHelpers.h"
#include "common/MessageBox.h"
#include "platform/Exception.h"
#include "platform/StringList.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

struct TRPCLogWindowState {
    QPointer<TfrmRPCLog> Window;
    bool Active = false;
};

TRPCLogWindowState& State() {
    static TRPCLogWindowState state;
    return state;
}

// The application owns the window; it goes when the application's event loop ends.
void FreeWindowAtExit() {
    // The static connects once, however often the window is created again; the handler looks up
    // whichever window exists at quit.
    static const bool connected = [] {
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, [] {
                if (TfrmRPCLog* window = State().Window)
                    window->Free();
            });
        return true;
    }();
    Q_UNUSED(connected);
}

void ShowCreationFailure(const QString& Message) {
    ShowMessageBox(QStringLiteral("RPC Log: \n\r\n\r") + Message, QStringLiteral("Error"), MB_ICONERROR);
}

} // namespace

bool RPCLogExists() {
    return State().Window != nullptr;
}

TfrmRPCLog* RPCLogWindow() {
    return State().Window;
}

void EnsureRPCLog() {
    if (!State().Window) {
        try {
            // If creation throws, the pointer stays null and the failure is shown, not passed on.
            // Callers therefore have to test the window afterwards.
            State().Window = CreateForm<TfrmRPCLog>(nullptr);
            FreeWindowAtExit();
        } catch (const Exception& e) {
            ShowCreationFailure(e.Message());
        } catch (const std::exception& e) {
            ShowCreationFailure(QString::fromLocal8Bit(e.what()));
        }
    }
    State().Active = RPCLogExists();
}

void LogToRPCLog(const QString& Text, const QString& Title, bool Enabled) {
    if (Enabled && State().Active && State().Window)
        State().Window->addLogItem(Title, Title, SplitLines(Text));
}

void LogFlagLine(const QString& Text, const QString& Title) {
    // An empty text is replaced by the title, so the item still has a line. The mark before the
    // title is the one RPCLogRowStyle looks for.
    LogToRPCLog(Text.isEmpty() ? Title : Text, QStringLiteral("¤¤¤¤¤¤¤¤¤ ") + Title, true);
}

void ShowRPCLogWindow() {
    EnsureRPCLog();
    TfrmRPCLog* window = State().Window;
    if (!window)
        return;
    // Read before the window is shown, so that it reflects the state the user left; the alignment
    // follows once the window is visible.
    const bool firstTime = !window->Reviewed();
    window->setFontSize(MainFontSize());
    window->show();
    window->raise();
    window->activateWindow();
    if (firstTime)
        window->AlignLeft();
}

void RPCLogStepNewer() {
    if (TfrmRPCLog* window = State().Window)
        window->doNext();
}

void RPCLogStepOlder() {
    if (TfrmRPCLog* window = State().Window)
        window->doPrev();
}

void SaveRPCLogAtExit() {}
