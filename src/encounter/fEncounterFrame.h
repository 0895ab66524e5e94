#pragma once

#include "controls/fBase508Form.h"
#include "platform/StringList.h"

#include <QStringList>
#include <exception>

class QPlainTextEdit;
class QWidget;
class TJOVData;
class TJOVProc;
class TJOVProviderList;
class TQLListBox;
class TTabSet;
class TfrmJOVBase;

// The encounter being edited, its providers while it is edited and its visit type: one each for
// the run, made at the module's start; every page works on them.
TJOVData& EncounterData();
TJOVProviderList& EncounterProviders();
TJOVProc& EncounterVisitType();

// Edits JOVData in the editor window, for every selected patient in group mode. True when the
// user confirmed and the encounter was saved; JOVData, when it is not EncounterData, then holds
// what was saved. A server error inside the window ends it and reaches the caller.
bool EditEncounter(TJOVData& JOVData, bool GroupMode);

// The module's start: the three objects above, and the hooks by which the encounter data reaches
// the editor. Its end frees them.
void InitEncounterFrameModule();
void FinalizeEncounterFrameModule();

// The tab captions of the editor's pages, in the order they are made; each is also the key of
// its page in FormList.
namespace EncounterTabs {
inline const QString VisitType = QStringLiteral("&Visit Type");
inline const QString Diagnoses = QStringLiteral("&Diagnoses");
inline const QString Procedures = QStringLiteral("&Procedures");
inline const QString Vitals = QStringLiteral("Vit&als");
inline const QString Immunizations = QStringLiteral("&Immunizations");
inline const QString SkinTests = QStringLiteral("&Skin Tests");
inline const QString PatientEd = QStringLiteral("Patient &Ed");
inline const QString HealthFactors = QStringLiteral("&Health Factors");
inline const QString Exams = QStringLiteral("E&xams");
inline const QString GAF = QStringLiteral("&GAF");
} // namespace EncounterTabs

// Whether the page of Caption gets a tab: group mode leaves out the pages that hold one patient's
// own results; the GAF page needs the location's permission.
bool EncounterTabAllowed(const QString& Caption, bool GAFAllowed, bool GroupMode);

// The one modal window in which a note's encounter is edited: a tab strip over the page panel,
// one page shown at a time. It lives for one run of the editor.
class TfrmEncounterFrame : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmEncounterFrame(TComponent* AOwner, QWidget* Parent = nullptr);
    ~TfrmEncounterFrame() override;

    QWidget* const pnlToolbar;
    TTabSet* const TabControl;
    QWidget* const pnlPage;
    QPlainTextEdit* const mmLog;

    int ChangeSource() const { return FChangeSource; }
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    bool Abort() const { return FAbort; }
    void SetAbort(bool Value) { FAbort = Value; }
    const TStringList& Forms() const { return FormList; }

    // Frees the pages there are, then makes the ten pages, the visit type page shown first.
    void CreatePages();
    void FreePages();
    void FilterTabs(bool GAFAllowed, bool GroupMode);
    // The page is in FormList and among the tabs: only such a page is loaded, stored and checked.
    bool PageShown(const TfrmJOVBase* Page) const;
    TfrmJOVBase* FindPage(const QString& Caption) const;
    TfrmJOVBase* CurrentPage() const { return FLastPage; }
    // The page becomes the current one and its tab is selected.
    void SwitchToPage(TfrmJOVBase* Page);
    // The page of the selected tab is shown, as a change of tab shows it.
    void ShowFirstTab();
    void SetFormFonts();
    // The main window's debug message: the log shows above the tabs, or goes.
    void ShowLog(bool Show);
    // A section list was clicked: the visit type page's own list opens the section's visit types.
    void SectionClick(int ListTag);
    // The list's sections: the visit type sections for the visit type page's list; the first is
    // opened when the location selects it by itself.
    void LoadVisitTypeSections(TQLListBox& List, int ListTag);
    void LoadPages();
    void StorePages(TJOVData& Data, bool FromForm);
    void SaveEncounter();
    bool GroupMode() const { return FGroupMode; }
    void SetGroupMode(bool Value) { FGroupMode = Value; }

    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

    // What ends the window from inside: the first failure of a handler while it is shown; the
    // window closes without its close check, and the failure goes to the editor's caller.
    void Fail(std::exception_ptr E);
    std::exception_ptr Failure() const { return FFailure; }

    // The close check of every way of closing; CanClose False keeps the window open.
    void FormCloseQuery(bool& CanClose);

protected:
    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void tabPageChanging(bool& AllowChange);
    void tabPageChange();
    void TabControlEnter();
    void ShowPage(TfrmJOVBase* Page);
    void FocusTabsWhenFree();
    void StepTab(bool Backwards);
    // One patient's vitals and GAF score, saved before his encounter; a refusal is shown and
    // the encounter is still saved.
    void SaveVitals();
    void SaveGAF();

    int FChangeSource = 0;
    bool FCancel = false;
    bool FAbort = true;
    TStringList FormList;
    TfrmJOVBase* FLastPage = nullptr;
    bool FGiveMultiTabMessage = false;
    bool FGroupMode = false;
    std::exception_ptr FFailure;
};

// The editor window while one exists.
extern TfrmEncounterFrame* frmEncounterFrame;
