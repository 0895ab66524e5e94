/*
 * Finds out from command line switches and the names under /proc whether a screen reader is in
 * use. ScreenReaderActive keeps the first answer in gDecision, while DecideScreenReaderActive
 * works on its parameters alone and gets the process scan as a function, so a forcing switch costs
 * no scan. ProcessRunning bypasses the kept answer and scans anew on each call.
 */
#include "ScreenReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

std::optional<bool> gDecision;

const QStringList ScreenReaderProcesses = {QStringLiteral("jfw.exe"), QStringLiteral("orca")};

// The text after "-Name" or "/Name" of the first argument that starts so, or nothing.
std::optional<QString> SwitchRest(const QStringList& Arguments, const QString& Name) {
    // A prefix match: "/SCREADER:orca" gives ":orca", and the bare switch gives an empty text,
    // which is not the same as nothing.
    for (const QString& arg : Arguments)
        if ((arg.startsWith(u'-') || arg.startsWith(u'/')) && arg.mid(1).startsWith(Name, Qt::CaseInsensitive))
            return arg.mid(1 + Name.size());
    return std::nullopt;
}

// The whole argument after the sign must match, unlike in SwitchRest.
bool HasSwitch(const QStringList& Arguments, const QString& Name) {
    for (const QString& arg : Arguments)
        if ((arg.startsWith(u'-') || arg.startsWith(u'/')) && arg.mid(1).compare(Name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool Contains(const QStringList& Names, const QString& Name) {
    return Names.contains(Name, Qt::CaseInsensitive);
}

QString FirstArgumentName(const QByteArray& CommandLine) {
    // Arguments in /proc command lines end with a zero byte, so "/usr/bin/orca", zero, "-x" gives
    // "orca". An empty command line, as kernel threads have, gives an empty name, which the caller
    // drops.
    const QByteArray first = CommandLine.left(CommandLine.indexOf('\0'));
    return QFileInfo(QString::fromLocal8Bit(first)).fileName();
}

} // namespace

bool DecideScreenReaderActive(const QStringList& Arguments, const std::function<QStringList()>& ProcessNames) {
    if (HasSwitch(Arguments, QStringLiteral("FORCEJAWS")))
        return true;
    // One scan serves both lookups below, as it reads two files per process.
    const QStringList running = ProcessNames();
    for (const QString& name : ScreenReaderProcesses)
        if (Contains(running, name))
            return true;
    if (const auto rest = SwitchRest(Arguments, QStringLiteral("SCREADER"))) {
        QString name = *rest;
        // The colon is optional and blanks are trimmed; a switch left without a name decides
        // nothing.
        if (name.startsWith(u':'))
            name.remove(0, 1);
        name = name.trimmed();
        if (!name.isEmpty())
            return Contains(running, name);
    }
    return false;
}

bool ScreenReaderActive() {
    // The program's own path is dropped because it may begin with "/" and be taken for a switch.
    if (!gDecision)
        gDecision = DecideScreenReaderActive(QCoreApplication::arguments().mid(1), RunningProcessNames);
    return *gDecision;
}

bool IsScreenReaderActive() {
    return ScreenReaderActive();
}

void SetScreenReaderDecision(std::optional<bool> Decision) {
    gDecision = Decision;
}

bool ProcessRunning(const QString& Name) {
    return Contains(RunningProcessNames(), Name);
}

QStringList RunningProcessNames() {
    QStringList names;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        // Directories such as /proc/sys are no processes; those are named by their number.
        bool numeric = false;
        pid.toLongLong(&numeric);
        if (!numeric)
            continue;
        // The command name is cut to 15 characters; the program file name of the command line
        // gives the whole name, also for processes of other users.
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        // A process may end between the listing and this read; the open then fails and adds no
        // name.
        if (comm.open(QIODevice::ReadOnly))
            names.append(QString::fromLocal8Bit(comm.readAll()).trimmed());
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly))
            if (const QString name = FirstArgumentName(cmdline.readAll()); !name.isEmpty())
                names.append(name);
    }
    return names;
}
