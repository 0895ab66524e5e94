#pragma once
#include "controls/fBase508Form.h"

#include <QList>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class TfrmPage;
class TfrmQVEncounter;
class TfrmQVPtSel;

// What a saved "QV_EncounterPanels" value ("note height,base note height,left width,top height")
// restores: a piece that is no number reads 0; the base note's height always applies, the
// others only above 0.
struct TEncounterPanels {
    std::optional<int> NoteHeight;
    int BaseNoteHeight = 0;
    std::optional<int> LeftWidth;
    std::optional<int> TopHeight;
};
TEncounterPanels EncounterPanelsFrom(const QString& Value);

// The program's only top-level window. Its creation completes the start-up: the session's user,
// encounter and change list, the two pages, the user's font size and saved sizes, the inactivity
// timer. It shows one page at a time and closes in an order that keeps the user's work.
class TfrmQVMainFrame : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmQVMainFrame(TComponent* AOwner);
    ~TfrmQVMainFrame() override;

    bool Closing() const { return FClosing; }
    void SwitchTo(TfrmPage* NewForm);
    void ApplyFontSize(int Value);
    void UpdateActionStates();
    void MergePageMenu();
    // The inactivity timer's action: closes without the question and ends the program.
    void TimeoutClose();
    void ConfigureExceptionLogger();
    void RestoreEncounterPanels();
    // The application's exception hooks: before the exception is reported and after.
    void AppException(QObject* Sender, std::exception_ptr E);
    void AfterAppException(QObject* Sender, std::exception_ptr E);

    TfrmQVPtSel* SelectionPage() const { return frmQVPtSel; }
    TfrmQVEncounter* GroupNotePage() const { return frmQVEncounter; }
    TfrmPage* CurrentPage() const { return FLastPage; }
    int UserFontSize() const { return fUserFontSize; }

    QAction* acPtSelector;
    QAction* acNoteCreate;
    QAction* acNewGroupNote;
    QAction* acExitQV;
    QAction* ac8;
    QAction* ac10;
    QAction* ac12;
    QAction* ac14;
    QAction* acShowDisabled;
    QAction* acEncounterRequired;
    QAction* acTopToolbar;
    QAction* acHelpPosition;
    QAction* acDebugLayout;
    QAction* acChangeLog;
    QAction* acLastRPC;
    QAction* acAbout;
    QAction* HelpContents1;
    QAction* acTimeout;
    QAction* acDebug;
    QAction* mnuOneClickSelection;

    QMenuBar* const mnuQVMain;
    QWidget* const pnlPage;
    QWidget* const pnlToolbar;
    QFrame* const bvlTool;
    QPushButton* bbShow = nullptr;
    QPushButton* bbCreate = nullptr;
    QPushButton* bbStart = nullptr;
    QPushButton* bbExit = nullptr;
    QStatusBar* const sbMain;

protected:
    void HandleMessage(TMessageEvent& Message) override;
    bool event(QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void BuildActions();
    void BuildMenus();
    void BuildToolbar();
    void FormCreate();
    void ShowApplicationHelp();
    QString UserCaption() const;
    bool CloseQuery();
    void FormClose();
    void SaveUserSettings();
    void PtSelectorExecute();
    void NoteCreateExecute();
    void NewGroupNoteExecute();
    void TimeoutExecute();
    void DebugLayoutExecute();
    void PlaceToolbar(bool AtTop);
    QAction* NewAction(const QString& Name, const QString& Caption, std::function<void()> Execute);
    void ReportCloseError();

    bool FClosing = false;
    bool FUnattendedClose = false;
    int fUserFontSize = 8;
    TfrmPage* FLastPage = nullptr;
    TfrmQVPtSel* frmQVPtSel = nullptr;
    TfrmQVEncounter* frmQVEncounter = nullptr;
    // The menus in menu-bar order and their group: a page's menus go before those of group 5.
    QList<QPair<QMenu*, int>> FMenus;
    QLabel* FStatusPanels[3] = {};
};
