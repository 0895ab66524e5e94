/*
 * Runs one editing session in a modal window. EditEncounter copies the caller's data into the
 * shared encounter object, makes the pages, chooses their tabs, fills them, shows the window, and
 * stores and saves the pages if the close check ended with mrOk. Tabs have to be chosen before the
 * pages are filled, because loading, storing and checking skip a page without a tab. The pages
 * share three objects that exist between InitEncounterFrameModule and
 * FinalizeEncounterFrameModule, so no session can run outside that span. A failure inside the
 * window is kept until the window is gone and then rethrown to the caller.
 */
#include "fEncounterFrame.h"

#include "fEncounterPages.h"
#include "fHFSearch.h"
#include "fJOVBase.h"
#include "fJOVProvider.h"
#include "fVisitRelated.h"
#include "uFailureCapture.h"
#include "uGroupSave.h"

#include "access/FormClassRegistry.h"
#include "access/KW508AccessibilityRouter.h"
#include "common/FontHelpers.h"
#include "common/MessageBox.h"
#include "controls/CaptionListView.h"
#include "controls/QLListBox.h"
#include "controls/QLStrings.h"
#include "controls/TabSet.h"
#include "controls/uQV_Utils.h"
#include "data/CurrentEncounterData.h"
#include "data/Encounter.h"
#include "data/JOVData.h"
#include "data/JOVEditorHooks.h"
#include "data/JOVSignCheck.h"
#include "data/Patient.h"
#include "data/SavedBounds.h"
#include "data/oQV_PtData.h"
#include "data/rEntryNames.h"
#include "data/rJOV.h"
#include "data/rJOVForms.h"
#include "data/rVitals.h"
#include "data/uCore.h"
#include "platform/Application.h"
#include "platform/AlignLayout.h"
#include "platform/Screen.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <memory>

TfrmEncounterFrame* frmEncounterFrame = nullptr;

namespace {

const TFormClassRegistration EncounterFrameClass(QStringLiteral("TfrmEncounterFrame"),
                                                 QStringLiteral("(('Component = pnlToolbar' 'Status = stsDefault')"
                                                                " ('Component = TabControl' 'Status = stsDefault')"
                                                                " ('Component = pnlPage' 'Status = stsDefault')"
                                                                " ('Component = mmLog' 'Status = stsDefault')"
                                                                " ('Component = frmEncounterFrame' 'Status = stsDefault'))"));

// The captions of the pages that group mode leaves out, in the one text the rule looks in.
const QString kSinglePatientTabs = QStringLiteral("Vit&als^&Skin Tests^E&xams^&GAF");

constexpr int kMinWidth = 800;
constexpr int kMinHeight = 600;
// Narrower than this the window refuses to go at all.
constexpr int kRefusedWidth = 200;

} // namespace

// Group mode is decided first, so "&GAF" gets no tab there even when GAFAllowed is True. The group
// rule is a case-sensitive substring search: "E&xams" is found in the text and dropped,
// "&Diagnoses" is not found and stays. An empty caption would be found in any text, hence its own
// test.
bool EncounterTabAllowed(const QString& Caption, bool GAFAllowed, bool GroupMode) {
    if (GroupMode)
        return Caption.isEmpty() || !kSinglePatientTabs.contains(Caption);
    return Caption != EncounterTabs::GAF || GAFAllowed;
}

// Members are initialised in the order the header declares them, not the order written here.
// TabControl takes pnlToolbar as its parent, so pnlToolbar has to stay declared ahead of it.
TfrmEncounterFrame::TfrmEncounterFrame(TComponent* AOwner, QWidget* Parent)
    : TfrmBase508Form(AOwner, Parent),
      pnlToolbar(NewPanel("pnlToolbar", this)),
      TabControl(new TTabSet(pnlToolbar)),
      pnlPage(NewPanel("pnlPage", this)),
      mmLog(new QPlainTextEdit(this)) {
    SetName(QStringLiteral("frmEncounterFrame"));
    setWindowTitle(QStringLiteral("Encounter Frame"));
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kMinWidth, kMinHeight);
    TabControl->setObjectName(QStringLiteral("TabControl"));
    mmLog->setObjectName(QStringLiteral("mmLog"));
    mmLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mmLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmLog->setReadOnly(true);
    mmLog->setVisible(false);
    pnlToolbar->resize(width(), TabControl->sizeHint().height());
    SetAlign(pnlToolbar, TAlign::alTop);
    SetAlign(TabControl, TAlign::alClient);
    SetAlign(mmLog, TAlign::alClient);
    SetAlign(pnlPage, TAlign::alClient);
    // The strip asks through OnChanging, where the current page can refuse, and reports through
    // OnChange once the tab has moved.
    TabControl->OnChanging = [this](bool& AllowChange) { tabPageChanging(AllowChange); };
    TabControl->OnChange = [this] { tabPageChange(); };
    TabControl->OnEnter = [this] { TabControlEnter(); };

    // FormCreate
    FCancel = false;
    // While FAbort is True the close check asks whether to save and overwrites FCancel with the
    // answer. After SetAbort(false) it asks nothing, and the value given to SetCancel decides.
    FAbort = true;
    FGiveMultiTabMessage = ScreenReaderFrameworkActive();
    ApplySavedBounds(this);
    KeepFormInWorkArea(this);
}

// Freeing the pages again after EditEncounter's guard has done so is harmless: the loop finds no
// page and the list is already empty. The global is cleared only if it still points at this
// window.
TfrmEncounterFrame::~TfrmEncounterFrame() {
    FreePages();
    if (frmEncounterFrame == this)
        frmEncounterFrame = nullptr;
}

void TfrmEncounterFrame::CreatePages() {
    FreePages();
    for (const TEncounterPageMaker& maker : EncounterPageMakers()) {
        TfrmJOVBase* page = maker.Make(pnlPage);
        FormList.AddObject(maker.Caption, page);
        // The visit type page is visible from here on, but FLastPage stays null. The first
        // ShowPage therefore does not take it for the current page and still calls its
        // DisplayPage.
        page->setVisible(page == frmVisitType);
    }
}

// FLastPage is dropped before any page is freed, so it never points at a dead one. Counting down
// keeps the remaining indexes valid as freed pages leave the component list; components that are
// not pages are passed over.
void TfrmEncounterFrame::FreePages() {
    FLastPage = nullptr;
    // The pages go last to first; their references go with them.
    for (int i = ComponentCount() - 1; i >= 0; --i)
        if (auto* page = dynamic_cast<TfrmJOVBase*>(Components(i)))
            page->Free();
    // The list holds bare pointers to the pages just freed, so it has to be emptied before
    // anything looks a page up again.
    FormList.Clear();
    ClearEncounterPageReferences();
}

// A page left out here still exists and stays in FormList, it just has no tab. Of the ten captions
// in EncounterTabs, group mode keeps six: vitals, skin tests, exams and GAF go. The tabs keep the
// order of FormList.
void TfrmEncounterFrame::FilterTabs(bool GAFAllowed, bool GroupMode) {
    QStringList tabs;
    for (int i = 0; i < FormList.Count(); ++i)
        if (EncounterTabAllowed(FormList[i], GAFAllowed, GroupMode))
            tabs << FormList[i];
    TabControl->SetTabs(tabs);
}

// Null is answered with False, so the pages' global pointers can be passed without a test of their
// own.
bool TfrmEncounterFrame::PageShown(const TfrmJOVBase* Page) const {
    if (!Page)
        return false;
    const int index = FormList.IndexOfObject(Page);
    return index >= 0 && TabControl->Tabs().contains(FormList[index]);
}

// An unknown caption gives null, which ShowPage accepts. The unchecked cast holds because
// CreatePages is the one place that adds objects to FormList, and it adds pages.
TfrmJOVBase* TfrmEncounterFrame::FindPage(const QString& Caption) const {
    const int index = FormList.IndexOf(Caption);
    return index < 0 ? nullptr : static_cast<TfrmJOVBase*>(FormList.Objects(index));
}

void TfrmEncounterFrame::ShowPage(TfrmJOVBase* Page) {
    if (!Page || Page == FLastPage)
        return;
    if (FLastPage)
        FLastPage->setVisible(false);
    // The page becomes current before DisplayPage runs, so a nested call for the same page returns
    // at once. It is made visible last, after DisplayPage has prepared it.
    FLastPage = Page;
    Page->DisplayPage();
    Page->setVisible(true);
}

// The page being left is not asked for permission, unlike on a click or Ctrl+Tab. A page without a
// tab would be shown while the tab index became -1, so callers test PageShown first, as the close
// check does.
void TfrmEncounterFrame::SwitchToPage(TfrmJOVBase* Page) {
    const int index = FormList.IndexOfObject(Page);
    if (index < 0)
        return;
    TabControl->SetTabIndex(TabControl->Tabs().indexOf(FormList[index]));
    ShowPage(Page);
}

void TfrmEncounterFrame::tabPageChanging(bool& AllowChange) {
    if (FLastPage)
        FLastPage->AllowTabChange(AllowChange);
}

void TfrmEncounterFrame::ShowFirstTab() {
    tabPageChange();
}

void TfrmEncounterFrame::tabPageChange() {
    const int index = TabControl->TabIndex();
    if (index >= 0)
        ShowPage(FindPage(TabControl->tabText(index)));
    FocusTabsWhenFree();
}

// EditEncounter selects the first tab before the window is visible, so that call does nothing
// here; showEvent calls again once the focus can be taken.
void TfrmEncounterFrame::FocusTabsWhenFree() {
    if (isVisible() && TabControl->isEnabled() && TabControl->isVisible() && FLastPage && !TabControl->hasFocus())
        TabControl->setFocus();
}

// Spoken on the first entry only: the flag, set in the constructor when a screen reader is active,
// is cleared here for the rest of this window's life.
void TfrmEncounterFrame::TabControlEnter() {
    if (FGiveMultiTabMessage) {
        ScreenReaderInstance().Speak(QStringLiteral("Multi tab form"));
        FGiveMultiTabMessage = false;
    }
}

void TfrmEncounterFrame::showEvent(QShowEvent* Event) {
    TfrmBase508Form::showEvent(Event);
    FocusTabsWhenFree();
}

void TfrmEncounterFrame::resizeEvent(QResizeEvent* Event) {
    // A refused size is undone and the base class does not hear of it: going from 800 to 150 wide,
    // the window is resized back to 800 and this event ends here.
    if (Event->size().width() < kRefusedWidth) {
        resize(Event->oldSize());
        return;
    }
    TfrmBase508Form::resizeEvent(Event);
    update();
}

void TfrmEncounterFrame::SetFormFonts() {
    const int size = MainFontSize();
    QFont f = font();
    f.setPointSize(size);
    setFont(f);
    for (int i = 0; i < FormList.Count(); ++i)
        if (auto* page = dynamic_cast<TfrmJOVBase*>(FormList.Objects(i)))
            page->SetFontSize(size);
    // The visit type page lays itself out again once the others have their sizes.
    if (frmVisitType)
        frmVisitType->SetFontSize(size);
    // The strip's height follows the text size: a line height of 14 gives 30. Aligning it again
    // makes the layout take up the new height.
    pnlToolbar->resize(pnlToolbar->width(), StandardLineHeight() + 16);
    SetAlign(pnlToolbar, TAlign::alTop);
}

void TfrmEncounterFrame::ShowLog(bool Show) {
    mmLog->setVisible(Show);
    if (Show) {
        // The log is four times as high as the tab strip, and the strip is moved to the log's
        // lower edge because both are aligned to the top. With a strip of 30 the log is 120 high
        // and the strip starts at 120.
        mmLog->resize(width(), TabControl->height() * 4);
        SetAlign(mmLog, TAlign::alTop);
        pnlToolbar->move(pnlToolbar->x(), mmLog->height());
    } else {
        SetAlign(mmLog, TAlign::alClient);
    }
    ProcessMessages();
}

// The current page may refuse, just as on a click. The empty strip is ruled out before the modulo,
// which would divide by zero. With six tabs, forwards from 5 goes to 0 and backwards from 0 to 5;
// with none selected (-1), forwards gives 0 and backwards 5.
void TfrmEncounterFrame::StepTab(bool Backwards) {
    bool allow = true;
    tabPageChanging(allow);
    const int count = TabControl->count();
    if (!allow || count == 0)
        return;
    const int index = TabControl->TabIndex();
    if (Backwards)
        TabControl->SetTabIndex(index <= 0 ? count - 1 : index - 1);
    else
        TabControl->SetTabIndex((index + 1) % count);
    tabPageChange();
}

void TfrmEncounterFrame::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    TfrmBase508Form::FormKeyDown(Key, Shift);
    // The base class has already had the key and may have changed it. A key used here is set to 0
    // to mark it as handled. Escape presses the current page's own Cancel button, so it takes the
    // same path as a click there.
    if (Key == Qt::Key_Escape) {
        Key = 0;
        if (FLastPage)
            FLastPage->btnCancel->click();
    } else if ((Key == Qt::Key_Tab || Key == Qt::Key_Backtab) && (Shift & Qt::ControlModifier)) {
        // Qt names Shift+Tab a key of its own.
        StepTab(Key == Qt::Key_Backtab || (Shift & Qt::ShiftModifier));
        Key = 0;
    }
}

// Later failures are often consequences of the first, so the first one is kept. The mrAbort result
// ends the modal loop and cannot be mistaken for the mrOk that leads to saving.
void TfrmEncounterFrame::Fail(std::exception_ptr E) {
    if (!FFailure)
        FFailure = E;
    SetModalResult(mrAbort);
}

void TfrmEncounterFrame::closeEvent(QCloseEvent* Event) {
    if (!FFailure) {
        bool canClose = true;
        // An exception must not travel through Qt's event dispatch, so one thrown by the check is
        // turned into a failure of the window.
        try {
            FormCloseQuery(canClose);
        } catch (...) {
            Fail(std::current_exception());
        }
        // A plain refusal keeps the window open. If the check failed with an exception the window
        // closes even when CanClose was already False, because the failure has to reach the
        // caller.
        if (!canClose && !FFailure) {
            Event->ignore();
            return;
        }
    }
    RememberBounds(this);
    TfrmBase508Form::closeEvent(Event);
}

void TfrmEncounterFrame::SectionClick(int ListTag) {
    if (ListTag == VisitTypeSectionTag && PageShown(frmVisitType))
        frmVisitType->SectionClick();
}

// The checks run in a fixed order: save question, primary provider, vitals, GAF, procedures. The
// first refusal brings up its page, or a message for the provider, and leaves the modal result
// unset; the next attempt to close starts again from the question.
void TfrmEncounterFrame::FormCloseQuery(bool& CanClose) {
    CanClose = true;
    if (FAbort)
        FCancel = ShowMessageBox(QStringLiteral("Save Changes?"), QStringLiteral("Save Changes?"),
                                 MB_YESNO | MB_ICONQUESTION) == mrNo;
    // Answering No closes the window with CanClose True but without mrOk, so EditEncounter saves
    // nothing.
    if (FCancel)
        return;
    // With a primary provider already chosen, the encounter need not be examined. Otherwise the
    // pages are stored into a scratch copy to see whether their content calls for a provider;
    // EncounterData stays untouched in case the user goes on editing or gives up.
    bool need = EncounterProviders().PrimaryIdx() >= 0;
    if (!need) {
        TJOVData scratch;
        EncounterData().CopyJOVData(scratch);
        StorePages(scratch, true);
        need = scratch.NeedProviderInfo();
    }
    // True from EnsurePrimaryProvider means that the provider is still missing.
    if (need
        && EnsurePrimaryProvider(EncounterProviders(), EncounterData(),
                                 FGroupMode ? QStringLiteral("Group of Patients") : EncounterData().PatientName())) {
        ShowMessageBox(QStringLiteral("A primary encounter provider must be selected before encounter data can\r\n"
                                      "be saved.  Select the Primary Encounter Provider on the VISIT TYPE tab.\r\n"
                                      "Otherwise, press <Cancel> to quit without saving data."),
                       QStringLiteral("Missing Primary Provider for Encounter"), MB_OK | MB_ICONWARNING);
        CanClose = false;
        return;
    }
    // Set once the primary provider is settled, so that the visit type stored by SaveEncounter
    // carries it.
    EncounterVisitType().ProcProvider = EncounterProviders().PrimaryIEN();
    if (PageShown(frmEncVitals) && !frmEncVitals->OK2SaveVitals()) {
        SwitchToPage(frmEncVitals);
        CanClose = false;
        return;
    }
    // A score the page would still correct is not dropped after the window closed.
    if (PageShown(frmGAF) && frmGAF->Score() > 0 && frmGAF->CheckEntry(true)) {
        // CheckEntry answers True for a refused score, the opposite sense of the OK2Save checks
        // around it.
        SwitchToPage(frmGAF);
        CanClose = false;
        return;
    }
    if (PageShown(frmProcedures) && !frmProcedures->OK2SaveProcedures()) {
        SwitchToPage(frmProcedures);
        CanClose = false;
        return;
    }
    // The one place that sets mrOk, reached when every check has passed; EditEncounter saves on no
    // other result.
    SetModalResult(mrOk);
}

namespace {

// The list pages with the encounter form's sections and the encounter's items they show, and
// where the editor stores them back.
struct TListPageData {
    TfrmJOVBaseMain* Page;
    TListSectionsProc Sections;
    // Copy hands the encounter's items to the page's sink; Store takes the page's list back, with
    // the FromForm flag of StorePages as its second argument.
    void (TJOVData::*Copy)(IJOVItemSink&) const;
    void (TJOVData::*Store)(const TStringList&, bool);
};

// Built anew on each call because the page pointers change whenever pages are made or freed; a
// table kept between sessions would hold dead ones. Visit type, vitals and GAF have no row, as
// their loading and storing follow other paths.
std::vector<TListPageData> ListPages() {
    return {
        {frmDiagnoses, &ListDiagnosisSections, &TJOVData::CopyDiagnoses, &TJOVData::SetDiagnoses},
        {frmProcedures, &ListProcedureSections, &TJOVData::CopyProcedures, &TJOVData::SetProcedures},
        {frmImmunizations, &ListImmunizationSections, &TJOVData::CopyImmunizations, &TJOVData::SetImmunizations},
        {frmSkinTests, &ListSkinTestSections, &TJOVData::CopySkinTests, &TJOVData::SetSkinTests},
        {frmPatientEd, &ListEducationSections, &TJOVData::CopyPatientEds, &TJOVData::SetPatientEds},
        {frmHealthFactors, &ListHealthFactorSections, &TJOVData::CopyHealthFactors, &TJOVData::SetHealthFactors},
        {frmExams, &ListExamSections, &TJOVData::CopyExams, &TJOVData::SetExams},
    };
}

} // namespace

// The location must have been set with SetEncounterFormLocation beforehand, since it decides
// whether a section opens by itself. A tag other than the visit type's gives no sections and so
// ends with the placeholder line.
void TfrmEncounterFrame::LoadVisitTypeSections(TQLListBox& List, int ListTag) {
    bool autoSelect = true;
    TStringList sections;
    if (ListTag == VisitTypeSectionTag) {
        if (PageShown(frmVisitType))
            ListVisitTypeSections(sections);
        autoSelect = AutoSelectVisitType(EncounterFormLocation());
    }
    List.Items().Clear();
    List.Items().AddStrings(sections);
    // The placeholder is neither selected nor opened, whatever the location says, because it
    // stands for no section.
    if (List.Count() == 0) {
        List.Items().Add(QStringLiteral("-1^No sections found"));
    } else if (autoSelect) {
        List.SetItemIndex(0);
        SectionClick(ListTag);
    }
}

void TfrmEncounterFrame::LoadPages() {
    if (PageShown(frmVisitType)) {
        LoadVisitTypeSections(*frmVisitType->lstVTypeSection, VisitTypeSectionTag);
        if (FGroupMode) {
            frmVisitType->memSCDisplay->clear();
            frmVisitType->memSCDisplay->setToolTip(QStringLiteral("No data shown for multile patients"));
        } else {
            TStringList lines;
            LoadSCDisplay(lines);
            frmVisitType->memSCDisplay->setPlainText(lines.ToQStringList().join(u'\n'));
            frmVisitType->memSCDisplay->setToolTip(QString());
        }
        // The conditions that may be chosen are set before the encounter's own answers are put in.
        TSCConditions conditions;
        LoadSCConditions(conditions);
        frmVisitType->fraVisitRelated->InitAllow(conditions);
        frmVisitType->fraVisitRelated->InitRelated(EncounterData());
        // One patient's service connection says nothing of the others'.
        if (ForAllPatients)
            frmVisitType->fraVisitRelated->DisableAll();
    }
    // The lambda copies the member pointer instead of referring to the table row, which is gone
    // after the loop. It reads EncounterData when the page calls it.
    for (const TListPageData& list : ListPages())
        if (PageShown(list.Page))
            list.Page->InitTab([copy = list.Copy](IJOVItemSink& Dest) { (EncounterData().*copy)(Dest); },
                               list.Sections);
    // The visit type is copied even when its page has no tab. MatchVType comes last because it
    // needs both the filled section list and this copy.
    EncounterVisitType().Assign(&EncounterData().VisitType());
    if (PageShown(frmVisitType))
        frmVisitType->MatchVType();
}

// Data is either the close check's scratch copy or EncounterData itself. A page without a tab
// writes nothing, so what Data already held for it stays.
void TfrmEncounterFrame::StorePages(TJOVData& Data, bool FromForm) {
    if (PageShown(frmVisitType)) {
        Data.SetVisitType(EncounterVisitType());
        Data.Providers().Merge(EncounterProviders());
        frmVisitType->fraVisitRelated->GetRelated(Data);
    }
    for (const TListPageData& list : ListPages())
        if (PageShown(list.Page))
            (Data.*list.Store)(list.Page->lstCaptionList->ItemsStrings(), FromForm);
}

void TfrmEncounterFrame::SaveVitals() {
    // AssignVitals stands last because it builds the list read below and may question the user,
    // which an empty page must not cause. When it answers False the vitals are dropped and the
    // encounter is still saved.
    if (!PageShown(frmEncVitals) || !frmEncVitals->HasData() || !frmEncVitals->AssignVitals())
        return;
    QString error;
    StoreVitals(frmEncVitals->VitalNew(), error);
    if (!error.isEmpty())
        ShowMessageBox(error, QStringLiteral("Saving Vitals"), MB_OK | MB_ICONWARNING);
}

void TfrmEncounterFrame::SaveGAF() {
    if (!PageShown(frmGAF))
        return;
    int score = 0;
    TTBDateTime date = 0;
    qint64 staff = 0;
    // A score left at 0 means there is nothing to save. Date and staff change places between this
    // call and SaveGAFScore.
    frmGAF->GetGAFScore(score, date, staff);
    if (score > 0 && !SaveGAFScore(score, staff, date))
        ShowMessageBox(QStringLiteral("The GAF score could not be saved."), QStringLiteral("Saving GAF"),
                       MB_OK | MB_ICONWARNING);
}

void TfrmEncounterFrame::SaveEncounter() {
    // The pages are stored once; in group mode the same data is then saved for each selected
    // patient, and the method returns before the steps for a single patient.
    StorePages(EncounterData(), true);
    if (FGroupMode) {
        for (const auto& patient : SelectedPatients)
            SaveGroupEncounterFor(*patient, EncounterData());
        return;
    }
    SaveVitals();
    SaveGAF();
    const QString dfn = Patient ? Patient->DFN() : QString();
    EncounterData().Save(EncounterData().NoteIEN(), dfn, true);
    // If the patient has a data record, it receives the saved encounter, so that it does not keep
    // the state from before the edit.
    if (TPatientData* record = FindPatientData(dfn))
        EncounterData().CopyJOVData(*record->JOVData);
}

namespace {

std::unique_ptr<TJOVData> gEncounterData;
// Kept apart from the encounter's own provider list: changes made in the window reach the
// encounter only when StorePages merges them, so a cancelled session leaves that list as it was.
std::unique_ptr<TJOVProviderList> gEncounterProviders;
std::unique_ptr<TJOVProc> gEncounterVisitType;

// Frees the pages and the window however the run ends.
struct TEditorWindow {
    TfrmEncounterFrame* Frame;
    ~TEditorWindow() {
        // The pages go while the window that contains them still exists.
        Frame->FreePages();
        Frame->Free();
        frmEncounterFrame = nullptr;
    }
};

} // namespace

// The pointer is not tested, here or in the two functions below: all three may be called only
// between the module's start and its end.
TJOVData& EncounterData() {
    return *gEncounterData;
}

TJOVProviderList& EncounterProviders() {
    return *gEncounterProviders;
}

TJOVProc& EncounterVisitType() {
    return *gEncounterVisitType;
}

bool EditEncounter(TJOVData& JOVData, bool GroupMode) {
    TJOVData& data = EncounterData();
    // The caller may pass EncounterData itself, which then needs no copying in or out.
    if (&JOVData != &data)
        JOVData.CopyJOVData(data);
    // Group mode neither shows nor stores one patient's own results; left in, they would go to
    // every patient of the group.
    if (GroupMode) {
        data.SkinTests().clear();
        data.Exams().clear();
        data.GenFindings().clear();
    }
    // Applies to an encounter with nothing recorded that lacks a location or a date; one of the
    // two missing is enough, provided the current Encounter does not need a visit.
    if (data.Empty() && (data.Location() == 0 || data.VisitDateTime() == 0) && !Encounter->NeedVisit())
        data.SetUseEncounter(true);
    TJOVProviderList& providers = EncounterProviders();
    providers.Assign(data.Providers());
    InitPendingProviders(providers, data);
    const QString pendingUser = QString::number(providers.PendingIEN(false));
    // "0" means that there is no pending provider. The list is searched first so that nobody is
    // entered twice, and the location must be one that always checks out.
    if (pendingUser != u"0" && providers.IndexOfProvider(pendingUser) < 0 && AlwaysCheckout(data.Location()))
        providers.AddProvider(pendingUser, providers.PendingName(false), false);
    const bool gafAllowed = GAFAllowedAt(data.Location());

    bool saved = false;
    std::exception_ptr failure;
    {
        if (!frmEncounterFrame) {
            frmEncounterFrame = CreateForm<TfrmEncounterFrame>(nullptr);
            frmEncounterFrame->CreatePages();
        }
        // From here on the window is freed on every way out of the block, including an exception
        // while loading or saving.
        const TEditorWindow window{frmEncounterFrame};
        TfrmEncounterFrame& frame = *window.Frame;
        frame.SetGroupMode(GroupMode);
        frame.FilterTabs(gafAllowed, GroupMode);
        ApplySavedFormPosition(&frame);
        frame.setWindowTitle(QStringLiteral("Encounter Form for ") + data.PatientName() + QStringLiteral("  ")
                             + EntryDisplayName(data.Location(), 44) + QStringLiteral("  (")
                             + FormatTBDateTime(QStringLiteral("mmm dd,yyyy@hh:nn"), data.VisitDateTime())
                             + QStringLiteral(")"));
        // Has to precede LoadPages, which reads the location to decide whether the first visit
        // type section opens.
        SetEncounterFormLocation(data.Location());
        frame.LoadPages();
        frame.TabControl->SetTabIndex(0);
        frame.ShowFirstTab();
        frame.SetFormFonts();
        int result = mrNone;
        {
            // Covers just the modal run, where a failure is passed to Fail and closes the window.
            // Exceptions from the loading above or the saving below leave the function directly.
            const TFailureCapture capture([&frame](std::exception_ptr E) { frame.Fail(E); });
            result = frame.ShowModal();
        }
        // Read while the window still exists, as the end of the block frees it. Saving also
        // belongs inside the block because it reads the pages.
        failure = frame.Failure();
        if (!failure && result == mrOk) {
            frame.SaveEncounter();
            saved = true;
        }
    }
    // Rethrown after the block, so the caller deals with the error when the editor window is
    // already gone.
    if (failure)
        std::rethrow_exception(failure);
    // The caller's own object sees what was saved, so that a check that follows asks afresh.
    if (saved && &JOVData != &data)
        data.CopyJOVData(JOVData);
    return saved;
}

// The objects come before the hooks, since a call to EditEncounter through its hook uses them at
// once.
void InitEncounterFrameModule() {
    gEncounterData = std::make_unique<TJOVData>();
    gEncounterProviders = std::make_unique<TJOVProviderList>();
    gEncounterVisitType = std::make_unique<TJOVProc>();
    SetCurrentEncounterData(gEncounterData.get());
    TJOVEditorHooks& hooks = JOVEditorHooks();
    hooks.EditEncounter = &EditEncounter;
    hooks.EnsurePrimaryProvider = &EnsurePrimaryProvider;
    InitJOVSignCheck();
}

// Undoes the start in reverse: the hooks are cleared so that no new session can begin through
// them, then the current encounter pointer is withdrawn, and only then are the objects freed, so
// that it is not left pointing at freed data.
void FinalizeEncounterFrameModule() {
    FreeHealthFactorPicker();
    TJOVEditorHooks& hooks = JOVEditorHooks();
    hooks.EditEncounter = nullptr;
    hooks.EnsurePrimaryProvider = nullptr;
    SetCurrentEncounterData(nullptr);
    gEncounterVisitType.reset();
    gEncounterProviders.reset();
    gEncounterData.reset();
}
