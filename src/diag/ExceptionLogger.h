#pragma once

#include "ErrorReport.h"
#include "LogFiles.h"

#include "platform/Application.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

// The one handler of every exception that reaches the application's top level. Enabled, it
// shows the error dialog while a report with the symbolic stack is built on a thread of its
// own, appends the report to the process's log file (purging old ones first), and on request
// opens a mail message with it. Each exception has a report of its own, so one raised while
// another is shown gets a complete report too.
class TExceptionLogger : public QObject {
public:
    using TExceptionEvent = TApplication::TExceptionEvent;

    TExceptionLogger();
    ~TExceptionLogger() override;

    // Becomes the application's exception handler; enabled, it also reports fatal signals and
    // exceptions nothing catches.
    void Install();
    void HandleAppException(QObject* Sender, std::exception_ptr E);

    TExceptionEvent OnAppException;
    TExceptionEvent OnAfterAppException;
    std::function<void()> OnBtnCustomClick;
    QString BtnCustomCaption;
    QStringList EmailTo;
    bool Enabled = true;
    int DaysToPurge = 60;
    bool Visible = true;
    bool TerminateApp = false;
    // The local application-data folder the log folder is made in; the system's when empty.
    QString LogRoot;

    // The log file: the configured one, else the one the first report named.
    QString AVLogFile() const { return FAVLogFile; }
    void SetAVLogFile(const QString& Value) { FAVLogFile = Value; }
    // The mail subject's tag of the last report's exception; "" before the first.
    QString ErrorSubjectTag() const;

private:
    void LogAndShowException(QObject* Sender, std::exception_ptr E);
    void WriteLogFile(const QString& Text);
    void EmailLog(const QString& Text);

    // The log file the first report will name, and its folder; a fatal signal writes there too.
    const QString& PlannedLogFile();

    QString FAVLogFile;
    QString FPlannedLogFile;
    TLogFolder FLogFolder;
    std::optional<TExceptionFacts> fExceptObj;
};

// The program's logger, made on first use; the exception stack hook starts with it.
TExceptionLogger& ExceptionLogger();
