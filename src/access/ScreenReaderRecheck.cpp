/*
 * Runs one timer whose tick asks a replaceable probe whether a screen reader has appeared, and
 * stops it at the first yes. The timer and the probe live in function-local statics shared by the
 * functions here.
 */
#include "ScreenReaderRecheck.h"

#include "KW508ScreenReaderDLLLinker.h"

#include "common/MessageBox.h"
#include "common/ScreenReader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int RecheckInterval = 30000;

QPointer<QTimer>& Timer() {
    // Turns null when the timer is deleted, so a later start can make a new one.
    static QPointer<QTimer> timer;
    return timer;
}

std::function<bool()>& Probe() {
    static std::function<bool()> probe;
    return probe;
}

bool ScreenReaderRunsNow() {
    if (Probe())
        return Probe()();
    // Leaves out the first argument, the program's own path.
    return DecideScreenReaderActive(QCoreApplication::arguments().mid(1), RunningProcessNames);
}

void RecheckTick() {
    if (!ScreenReaderRunsNow())
        return;
    // Stopping before the message box means no further tick can arrive while it is open. The
    // stopped timer still exists, so StartScreenReaderRecheck does nothing until
    // StopScreenReaderRecheck has freed it.
    Timer()->stop(); // freed with the module: it is still emitting
    // Asked just once: if the answer is no, the notice is left out and the looking has still
    // ended.
    if (IsScreenReaderRunning(true))
        ShowMessageBox(ScreenReaderRestartNotice(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()),
                       QStringLiteral("Accessibility Component Information"), MB_ICONINFORMATION);
}

} // namespace

void StartScreenReaderRecheck() {
    if (Timer())
        return;
    Timer() = new QTimer;
    Timer()->setInterval(RecheckInterval);
    QObject::connect(Timer(), &QTimer::timeout, RecheckTick);
    Timer()->start();
}

void StopScreenReaderRecheck() {
    delete Timer().data();
}

QTimer* ScreenReaderRecheckTimer() {
    return Timer() && Timer()->isActive() ? Timer().data() : nullptr;
}

// The parameter hides the function of the same name, hence the "::" in the body.
void SetScreenReaderRecheckProbe(std::function<bool()> Probe) {
    ::Probe() = std::move(Probe);
}

QString ScreenReaderRestartNotice(const QString& ProgramName) {
    return QStringList{
        QStringLiteral("In an effort to more fully comply with Section 508 of the Rehabilitation"),
        QStringLiteral("Act, the software development team has created a special Accessibility"),
        QStringLiteral("Framework that directly communicates with screen reader applications."),
        QString(),
        QStringLiteral("The Accessibility Framework can only communicate with the screen"),
        QStringLiteral("reader if the screen reader is running before you start this application."),
        QStringLiteral("Please restart %1 to take advantage of the enhanced").arg(ProgramName),
        QStringLiteral("accessibility features offered by the Accessibility Framework."),
    }.join(QStringLiteral("\r\n"));
}
