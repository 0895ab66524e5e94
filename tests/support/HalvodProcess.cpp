/*
 * Runs the server as a child process and learns its port from the first line it prints. The first
 * start asks for port 0 and stores the port reported; a restart passes that port again, so clients
 * can come back to the same address. Standard error is gathered in one buffer across restarts.
 */
#include "HalvodProcess.h"

#include <QElapsedTimer>
#include <stdexcept>

HalvodProcess::HalvodProcess(const QStringList& extraArgs) : FExtraArgs(extraArgs) {
    Start(0);
}

HalvodProcess::~HalvodProcess() {
    Stop();
}

void HalvodProcess::Start(int port) {
    QStringList args = {"--port", QString::number(port), "--db", DatabasePath()};
    args += FExtraArgs;
    FProcess.setProgram(QStringLiteral(HALVOD_PATH));
    FProcess.setArguments(args);
    FProcess.start();
    if (!FProcess.waitForStarted(10000))
        throw std::runtime_error("halvod did not start");
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    // A wait that merely times out goes round again; only a process that has ended breaks off
    // before the 15 seconds are up.
    while (!out.contains('\n') && clock.elapsed() < 15000) {
        if (!FProcess.waitForReadyRead(500) && FProcess.state() != QProcess::Running)
            break;
        out += FProcess.readAllStandardOutput();
    }
    const QByteArray first = out.left(out.indexOf('\n')).trimmed();
    if (!first.startsWith("listening on "))
        throw std::runtime_error(("halvod did not listen: " + first + FProcess.readAllStandardError()).toStdString());
    // "listening on " has 13 characters, and the port follows.
    FPort = first.mid(13).toInt();
}

void HalvodProcess::Kill() {
    if (FProcess.state() == QProcess::NotRunning)
        return;
    FProcess.kill();
    FProcess.waitForFinished(5000);
    FStderr += FProcess.readAllStandardError();
}

void HalvodProcess::Stop() {
    if (FProcess.state() == QProcess::NotRunning)
        return;
    // SIGTERM, so that the server shuts down cleanly and a sanitizer build checks it for leaks.
    FProcess.terminate();
    if (!FProcess.waitForFinished(10000))
        Kill();
    FStderr += FProcess.readAllStandardError();
}

void HalvodProcess::Restart() {
    // Kill rather than Stop, so the new server finds the database as a crash left it.
    Kill();
    Start(FPort);
}

QString HalvodProcess::ErrorOutput() {
    FStderr += FProcess.readAllStandardError();
    return QString::fromUtf8(FStderr);
}
