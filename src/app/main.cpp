// The program's entry point: the application object with the windows of the broker's sign-on
// and server choice, then the program itself.
#include "ProgramMain.h"

#include "broker/UnilogToken.h"
#include "broker/windows/ConnectWindows.h"
#include "broker/windows/SignonWindows.h"
#include "broker/windows/UnilogWindows.h"
#include "common/MessageBox.h"
#include "data/rCore.h"
#include "net/QLNet.h"
#include "net/RPCLogServerCalls.h"
#include "platform/Application.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    TSignonWindows signonWindows;
    SetSignonUi(&signonWindows);
    TUnilogWindows unilogWindows;
    TKOFUnilogToken unilogToken(unilogWindows);
    SetUnilogSignon(&unilogToken);
    TConnectWindows connectWindows;
    SetConnectUi(&connectWindows);
    // The broker's own messages (the debug instructions) go to the program's message box.
    SetBrokerMessageProc([](const QString& Text, const QString& Caption) {
        ShowMessageBox(Text, Caption, MB_OK | MB_ICONINFORMATION);
    });
    SetRPCLogServerCalls({FetchServerVersion, LoadServerSymbolTable});
    return ProgramMain(QCoreApplication::arguments().mid(1));
}
