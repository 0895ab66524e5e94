// The program's entry point. The main window comes later: until it exists, the program connects and
// signs on from its command line (choosing a server when none is given), asks the server for its
// version through the call layer, and shows the call log of what it did until that window closes.
#include "broker/windows/ConnectWindows.h"
#include "broker/windows/SignonWindows.h"
#include "common/MessageBox.h"
#include "data/rCore.h"
#include "net/AppTermination.h"
#include "net/QLNet.h"
#include "net/RPCLogServerCalls.h"
#include "net/RPCLogWindow.h"
#include "net/frmRPCLog.h"
#include "platform/Application.h"
#include "platform/VersionResource.h"

namespace {

// The call log stands in for the main window, so the program ends when the log is closed or hidden.
class TQuitWhenHidden : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Hide)
            QCoreApplication::quit();
        return QObject::eventFilter(Watched, Event);
    }
};

} // namespace

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    TSignonWindows signonWindows;
    SetSignonUi(&signonWindows);
    TConnectWindows connectWindows;
    SetConnectUi(&connectWindows);
    // The broker's own messages (the debug instructions) go to the program's message box.
    SetBrokerMessageProc([](const QString& Text, const QString& Caption) {
        ShowMessageBox(Text, Caption, MB_OK | MB_ICONINFORMATION);
    });
    SetRPCLogServerCalls({FetchServerVersion, LoadServerSymbolTable});

    if (!ConnectAndSignOn(QStringLiteral("QL ZAMR GUI CHART")) || ApplicationTerminated())
        return 1;
    FetchServerVersion(QStringLiteral("QL ZAMR GUI CHART"), ExecutableFileVersion());

    EnsureRPCLog();
    if (!RPCLogExists())
        return 1;
    ShowRPCLogWindow();
    TQuitWhenHidden quitWhenHidden;
    RPCLogWindow()->installEventFilter(&quitWhenHidden);
    return app.exec();
}
