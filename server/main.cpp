// halvod: the stand-in Halvo server. It speaks the broker wire protocol on a TCP port and keeps
// its state in one SQLite file, so the client can run and be tested against a real server.
#include "AccessPolicy.h"
#include "ClinicalHandlers.h"
#include "DemoSeed.h"
#include "HalvoListener.h"
#include "HalvoStore.h"
#include "KofHandlers.h"
#include "QlwuDateHandlers.h"
#include "RpcDispatcher.h"
#include "ServerLog.h"
#include "ServerClock.h"
#include "ServerOptions.h"
#include "SettingsHandlers.h"
#include "ShutdownSignals.h"
#include "EncounterTestHandlers.h"
#include "XTestHandlers.h"
#include "XTestHooks.h"
#include "XTestNoteHandlers.h"
#include "ZepHandlers.h"

#include "platform/Exception.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("halvod"));
    try {
        const ServerOptions options = ServerOptions::Parse(QCoreApplication::arguments());
        if (options.DemoUsers) {
            QTextStream(stdout) << DemoSeed::Load(options.SeedPath).DescribeUsers().join(u'\n') << Qt::endl;
            return 0;
        }
        QTemporaryDir scratch; // holds the database when none is named, and goes with the process
        const QString databasePath =
            options.DatabasePath.isEmpty() ? scratch.filePath(QStringLiteral("halvod.sqlite")) : options.DatabasePath;
        HalvoStore store(databasePath);
        if (store.IsEmpty())
            DemoSeed::Load(options.SeedPath).ApplyTo(store);

        AccessPolicy access(store, options.Open);
        ServerClock clock;
        RpcDispatcher dispatcher(store, access, clock);
        RegisterKofHandlers(dispatcher);
        RegisterQlwuDateHandlers(dispatcher);
        RegisterZepHandlers(dispatcher, options.TokenKey);
        RegisterSettingsHandlers(dispatcher);
        RegisterClinicalHandlers(dispatcher);
        if (options.Testing) {
            RegisterXTestHandlers(dispatcher);
            RegisterEncounterTestHandlers(dispatcher);
            RegisterXTestHooks(dispatcher);
            RegisterXTestNoteHandlers(dispatcher);
        }

        HalvoListener listener(dispatcher);
        listener.Listen(options.Address, options.Port);
        QuitOnShutdownSignals();
        // The first line is what starters wait for, so it goes out at once.
        QTextStream(stdout) << "listening on " << listener.Port() << Qt::endl;
        return QCoreApplication::exec();
    } catch (const Exception& failure) {
        LogWarning(failure.Message());
        return 1;
    }
}
