#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A real halvod on a free loopback port with a fresh database, for the life of the object.
class HalvodProcess {
public:
    // Extra arguments go after the fixed ones ("--port 0 --db <temp>").
    explicit HalvodProcess(const QStringList& extraArgs = {"--open", "--testing"});
    ~HalvodProcess();
    HalvodProcess(const HalvodProcess&) = delete;
    HalvodProcess& operator=(const HalvodProcess&) = delete;

    int Port() const { return FPort; }
    QString DatabasePath() const { return FDir.path() + "/halvod.sqlite"; }
    // Ends the server at once, as a crash would.
    void Kill();
    // Ends it as its operator would; the destructor does this.
    void Stop();
    // Starts it again on the same port and database.
    void Restart();
    // What the server has written to its standard error so far.
    QString ErrorOutput();

private:
    void Start(int port);

    QTemporaryDir FDir;
    QStringList FExtraArgs;
    QProcess FProcess;
    QByteArray FStderr;
    int FPort = 0;
};
