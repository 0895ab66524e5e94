#pragma once

#include "platform/StringList.h"

#include <QDialog>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class TCalvane;

// The progress window of a debug report: a marquee, Cancel (also Esc and the close box), and
// a timer whose every tick sends one more piece of the report.
class TDebugReportDialog : public QDialog {
    Q_OBJECT
public:
    TDebugReportDialog();

    // The timer's notification; it does nothing while a step runs or after the report ended.
    void Tick();
    std::function<void()> OnTimer;
    // Stops the ticks, shows the bar full and closes with OK.
    void Finish();

    QLabel* const lblTitle;
    QLabel* const lblText;
    QProgressBar* const Progress;
    QPushButton* const btnCancel;
    QTimer Timer;

private:
    bool FInStep = false;
};

// Runs the dialog; tests put in one that ticks as scripted. An empty one restores the default.
using TDebugReportPresenter = std::function<int(TDebugReportDialog& Dialog)>;
TDebugReportPresenter SetDebugReportPresenter(TDebugReportPresenter Presenter);

// One debug report: the failure's text and every entry of the call log, newest first, stored on
// the server under one key over a second connection signed on with a one-time handle from the
// shared broker. Nothing of it outlives the report.
class TfrmDebugReport {
public:
    explicit TfrmDebugReport(const QString& ErrorText);
    ~TfrmDebugReport();

    QString ErrorText;
    // DUZ "^" the start as "mm/dd/yyyy hh:mm:ss", with "/" and ":" whatever the locale.
    QString CallbackKey;
    int CallbackCurrentLoop = -1;
    int TopRPCNumber() const;
    TCalvane* DebugReportBroker() const { return FDebugReportBroker.get(); }

    // One timer tick: the connection and the description first, then one call-log entry.
    void Step(TDebugReportDialog& Dialog);

private:
    void EnsureDebugBroker();
    void Send(const QString& Procedure, const TStringList& Lines);

    std::unique_ptr<TCalvane> FDebugReportBroker;
    bool FFirstStep = true;
};

// Runs one whole report and returns once its dialog has closed. A report that fails ends with
// one message; none starts while another runs.
void ReportBrokerError(const QString& ErrorText);
