#include "fEncounterFrame.h"

#include "fEncounterPages.h"
#include "fJOVBase.h"

#include "access/FormClassRegistry.h"
#include "access/KW508AccessibilityRouter.h"
#include "common/FontHelpers.h"
#include "common/MessageBox.h"
#include "controls/TabSet.h"
#include "controls/uQV_Utils.h"
#include "data/SavedBounds.h"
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

bool EncounterTabAllowed(const QString& Caption, bool GAFAllowed, bool GroupMode) {
    if (GroupMode)
        return Caption.isEmpty() || !kSinglePatientTabs.contains(Caption);
    return Caption != EncounterTabs::GAF || GAFAllowed;
}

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
    TabControl->OnChanging = [this](bool& AllowChange) { tabPageChanging(AllowChange); };
    TabControl->OnChange = [this] { tabPageChange(); };
    TabControl->OnEnter = [this] { TabControlEnter(); };

    // FormCreate
    FCancel = false;
    FAbort = true;
    FGiveMultiTabMessage = ScreenReaderFrameworkActive();
    ApplySavedBounds(this);
    KeepFormInWorkArea(this);
}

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
        page->setVisible(page == frmVisitType);
    }
}

void TfrmEncounterFrame::FreePages() {
    FLastPage = nullptr;
    // The pages go last to first, and each takes its own reference with it.
    for (int i = ComponentCount() - 1; i >= 0; --i)
        if (auto* page = dynamic_cast<TfrmJOVBase*>(Components(i)))
            page->Free();
    FormList.Clear();
    ClearEncounterPageReferences();
}

void TfrmEncounterFrame::FilterTabs(bool GAFAllowed, bool GroupMode) {
    QStringList tabs;
    for (int i = 0; i < FormList.Count(); ++i)
        if (EncounterTabAllowed(FormList[i], GAFAllowed, GroupMode))
            tabs << FormList[i];
    TabControl->SetTabs(tabs);
}

bool TfrmEncounterFrame::PageShown(const TfrmJOVBase* Page) const {
    if (!Page)
        return false;
    const int index = FormList.IndexOfObject(Page);
    return index >= 0 && TabControl->Tabs().contains(FormList[index]);
}

TfrmJOVBase* TfrmEncounterFrame::FindPage(const QString& Caption) const {
    const int index = FormList.IndexOf(Caption);
    return index < 0 ? nullptr : static_cast<TfrmJOVBase*>(FormList.Objects(index));
}

void TfrmEncounterFrame::ShowPage(TfrmJOVBase* Page) {
    if (!Page || Page == FLastPage)
        return;
    if (FLastPage)
        FLastPage->setVisible(false);
    FLastPage = Page;
    Page->DisplayPage();
    Page->setVisible(true);
}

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

void TfrmEncounterFrame::tabPageChange() {
    const int index = TabControl->TabIndex();
    if (index >= 0)
        ShowPage(FindPage(TabControl->tabText(index)));
    FocusTabsWhenFree();
}

void TfrmEncounterFrame::FocusTabsWhenFree() {
    if (isVisible() && TabControl->isEnabled() && TabControl->isVisible() && FLastPage && !TabControl->hasFocus())
        TabControl->setFocus();
}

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
    pnlToolbar->resize(pnlToolbar->width(), StandardLineHeight() + 16);
    SetAlign(pnlToolbar, TAlign::alTop);
}

void TfrmEncounterFrame::FormListCleanUp() {
    for (int i = 0; i < FormList.Count(); ++i)
        if (auto* page = dynamic_cast<TfrmJOVBase*>(FormList.Objects(i)))
            page->CleanUp();
}

void TfrmEncounterFrame::ShowLog(bool Show) {
    mmLog->setVisible(Show);
    if (Show) {
        mmLog->resize(width(), TabControl->height() * 4);
        SetAlign(mmLog, TAlign::alTop);
        pnlToolbar->move(pnlToolbar->x(), mmLog->height());
    } else {
        SetAlign(mmLog, TAlign::alClient);
    }
    ProcessMessages();
}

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

void TfrmEncounterFrame::Fail(std::exception_ptr E) {
    if (!FFailure)
        FFailure = E;
    SetModalResult(mrAbort);
}

void TfrmEncounterFrame::closeEvent(QCloseEvent* Event) {
    if (!FFailure) {
        bool canClose = true;
        try {
            FormCloseQuery(canClose);
        } catch (...) {
            Fail(std::current_exception());
        }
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

void TfrmEncounterFrame::FormCloseQuery(bool& CanClose) {
    CanClose = true;
    if (FAbort)
        FCancel = ShowMessageBox(QStringLiteral("Save Changes?"), QStringLiteral("Save Changes?"),
                                 MB_YESNO | MB_ICONQUESTION) == mrNo;
    if (FCancel)
        return;
    SetModalResult(mrOk);
}
