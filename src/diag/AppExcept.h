#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The error dialog of the crash logger: the exception's message, and on request the report.
class TAppExcept : public QDialog {
    Q_OBJECT
public:
    // The modal results of its buttons.
    static constexpr int mrNo = 7;
    static constexpr int mrClose = 8;

    // The "Log to email" button takes room only WithEmail; "Custom" only with a handler.
    TAppExcept(QWidget* AOwner, const QString& Message, bool WithEmail, const QString& CustomCaption,
               std::function<void()> CustomClick);

    // Waits until the report is there: before the details show and before "Log to email" closes.
    std::function<void()> OnWaitForReport;
    void SetDetails(const QStringList& Lines);
    void ShowDetails();

    QLabel* const lblHeading;
    QLabel* const lblMessage;
    QLabel* const lblClickHere;
    QPlainTextEdit* const memDetails;
    QPushButton* const btnLogToFile;
    QPushButton* const btnClose;
    QPushButton* const btnLogToEmail;
    QPushButton* const btnCustom;

private:
    void WaitForReport();
    void FitDetailsHeight();
};

// Shows the dialog and returns its modal result. Tests put in one that answers as scripted; an
// empty one restores the default, which runs it modally.
using TAppExceptPresenter = std::function<int(TAppExcept& Dialog)>;
TAppExceptPresenter SetAppExceptPresenter(TAppExceptPresenter Presenter);
int PresentAppExcept(TAppExcept& Dialog);
