/*
 * Frames the program: one window with menus and toolbar around two pages, patient selection and
 * group encounter, of which SwitchTo shows one at a time. The constructor builds the controls;
 * FormCreate then sets up the session objects User, Encounter and Changes before it creates the
 * pages. Each switch of page rebuilds the menu bar and recomputes the action states, and pages
 * report back through messages handled in HandleMessage. Closing runs in a fixed order in
 * FormClose, because the notes must be finished while their patients still exist. A time-out takes
 * the same way without the question.
 */
#include "fQV_MainFrame.h"

#include "HelpViewer.h"
#include "SplitterPanes.h"
#include "U_HelpMGR.h"
#include "dQV.h"
#include "fQV_About.h"
#include "fQV_Encounter.h"
#include "fQV_PtSel.h"
#include "fQV_SelectedPatients.h"
#include "fQV_Timeout.h"
#include "uInit.h"
#include "uQV_ChangeLog.h"
#include "uQV_CommandLine.h"
#include "uQV_Diagnostics.h"
#include "uQV_Messages.h"
#include "uQV_RPCAvailability.h"

#include "access/FormClassRegistry.h"
#include "access/KW508AccessibilityRouter.h"
#include "broker/BrokerError.h"
#include "common/MessageBox.h"
#include "common/Pieces.h"
#include "common/ScreenReader.h"
#include "common/TextHelpers.h"
#include "controls/ActionButton.h"
#include "controls/GuardedHandler.h"
#include "controls/HelpContext.h"
#include "controls/QLComboBox.h"
#include "controls/uQV_Utils.h"
#include "data/JOVEditorHooks.h"
#include "data/SavedBounds.h"
#include "encounter/fEncounterFrame.h"
#include "data/oQV_PtData.h"
#include "data/rCore.h"
#include "data/rMisc.h"
#include "data/uCore.h"
#include "diag/ExceptionLogger.h"
#include "net/AppTermination.h"
#include "net/QLNet.h"
#include "net/RPCLogWindow.h"
#include "net/frmRPCLog.h"
#include "platform/Application.h"
#include "platform/ImageList.h"
#include "platform/Screen.h"
#include "platform/VersionResource.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Menus with a group number of 5 or more stand to the right of the current page's own menus, lower
// ones to the left.
constexpr int kMenuGroupAfterPages = 5;
constexpr int kContentsHelpContext = 3;

const TFormClassRegistration MainFrameClass(QStringLiteral("TfrmQVMainFrame"),
                                            QStringLiteral("(('Component = frmQVMainFrame' 'Status = stsDefault'))"));

// Without the image module the action simply stays without an icon.
void SetPicture(QAction* Action, TQVImage Image) {
    if (dmQV)
        Action->setIcon(QIcon(dmQV->ilMain->Pixmap(Image)));
}

// An exception_ptr does not reveal its type, so it is thrown again and sorted by the handlers.
// Classes derived from EBrokerError count too. E must hold an exception, as rethrowing a null
// pointer is undefined.
bool IsBrokerError(std::exception_ptr E) {
    try {
        std::rethrow_exception(E);
    } catch (const EBrokerError&) {
        return true;
    } catch (...) {
        return false;
    }
}

// A mouse wheel turned while the left button is held goes nowhere over a rich-text editor,
// which would scroll its selection away.
class TWheelWhileDraggingFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application object, so it sees the events of the whole program. The parent
    // chain is walked because the wheel event can arrive at a child of the editor, such as its
    // viewport. Returning true swallows the event.
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::Wheel || !(QApplication::mouseButtons() & Qt::LeftButton))
            return false;
        for (QObject* o = Watched; o; o = o->parent())
            if (o->inherits("QTextEdit"))
                return true;
        return false;
    }
};

} // namespace

TfrmQVMainFrame::TfrmQVMainFrame(TComponent* AOwner)
    : TfrmBase508Form(AOwner),
      mnuQVMain(new QMenuBar(this)),
      pnlPage(new QWidget),
      pnlToolbar(new QWidget),
      bvlTool(new QFrame),
      sbMain(new QStatusBar) {
    SetName(QStringLiteral("frmQVMainFrame"));
    setWindowTitle(QStringLiteral("Quorvel"));
    setMinimumSize(800, 600);
    pnlPage->setObjectName(QStringLiteral("pnlPage"));
    pnlToolbar->setObjectName(QStringLiteral("pnlToolbar"));
    mnuQVMain->setObjectName(QStringLiteral("mnuQVMain"));
    sbMain->setObjectName(QStringLiteral("sbMain"));
    // The actions come first, since the menus and the toolbar are built from the action pointers
    // set here.
    BuildActions();
    BuildMenus();
    BuildToolbar();
    // The loop variable is a reference to the array element, so its address minus the array's
    // start is the index: the names run sbPanel0, sbPanel1 and so on.
    for (QLabel*& panel : FStatusPanels) {
        panel = new QLabel;
        panel->setObjectName(QStringLiteral("sbPanel%1").arg(&panel - FStatusPanels));
        sbMain->addWidget(panel);
    }
    sbMain->setVisible(false);

    auto* pageLayout = new QVBoxLayout(pnlPage);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(mnuQVMain);
    layout->addWidget(pnlPage, 1);
    layout->addWidget(bvlTool);
    layout->addWidget(pnlToolbar);
    layout->addWidget(sbMain);
    qApp->installEventFilter(new TWheelWhileDraggingFilter(this));
    // The work that needs the server waits in FormCreate, which is hung on OnCreate rather than
    // run from the constructor.
    OnCreate = [this](TObject*) { FormCreate(); };
    JOVEditorHooks().MainFormClosing = [this] { return FClosing; };
}

// Everything global that holds a callback into this window is detached first, so that none can be
// called on a destroyed object. Only then are the session objects freed.
TfrmQVMainFrame::~TfrmQVMainFrame() {
    // The timer's action is this window's.
    StopInactivityTimer();
    JOVEditorHooks().MainFormClosing = nullptr;
    if (TApplication* app = Application())
        app->OnException = nullptr;
    ExceptionLogger().OnAppException = nullptr;
    ExceptionLogger().OnAfterAppException = nullptr;
    SetApplicationHelp({});
    Encounter.reset();
    User.reset();
    SizeHolder.reset();
}

QAction* TfrmQVMainFrame::NewAction(const QString& Name, const QString& Caption, std::function<void()> Execute) {
    auto* action = new QAction(Caption, this);
    action->setObjectName(Name);
    // Actions reach the server: what fails goes to the application's handling, not through Qt.
    if (Execute)
        connect(action, &QAction::triggered, this, [this, Execute] { RunGuarded(this, Execute); });
    return action;
}

// The tests are separate rather than alternatives, because the current page is also one of the two
// named pages and both pointers must be cleared. Otherwise SwitchTo would call hide on a freed
// page.
void TfrmQVMainFrame::Notification(TComponent* AComponent, TOperation Operation) {
    TfrmBase508Form::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove)
        return;
    // A page closed on its own frees itself.
    if (AComponent == FLastPage)
        FLastPage = nullptr;
    if (AComponent == frmQVPtSel)
        frmQVPtSel = nullptr;
    if (AComponent == frmQVEncounter)
        frmQVEncounter = nullptr;
}

void TfrmQVMainFrame::BuildActions() {
    acPtSelector = NewAction(QStringLiteral("acPtSelector"), QStringLiteral("&Show Patient(s) Selector"),
                             [this] { PtSelectorExecute(); });
    acNoteCreate = NewAction(QStringLiteral("acNoteCreate"), QStringLiteral("Create Group &Note"),
                             [this] { NoteCreateExecute(); });
    acNewGroupNote = NewAction(QStringLiteral("acNewGroupNote"), QStringLiteral("Start Ne&w Group Note"),
                               [this] { NewGroupNoteExecute(); });
    acExitQV = NewAction(QStringLiteral("acExitQV"), QStringLiteral("E&xit"), [this] { close(); });
    acExitQV->setToolTip(QStringLiteral("Exit Quorvel"));
    SetPicture(acPtSelector, imgPatients);
    SetPicture(acNoteCreate, imgNote);
    SetPicture(acNewGroupNote, imgStartOver);
    SetPicture(acExitQV, imgExit);

    // The action group is exclusive, so at most one size is ticked. The array holds the addresses
    // of the members, which lets the loop fill them: i = 0 to 3 gives 8, 10, 12 and 14 points.
    auto* sizes = new QActionGroup(this);
    QAction** sizeActions[] = {&ac8, &ac10, &ac12, &ac14};
    for (int i = 0; i < 4; ++i) {
        const int size = 8 + 2 * i;
        QAction* action = NewAction(QStringLiteral("ac%1").arg(size), QStringLiteral("%1 pt").arg(size),
                                    [this, size] { ApplyFontSize(size); });
        action->setCheckable(true);
        sizes->addAction(action);
        *sizeActions[i] = action;
    }

    // The starting state is set before the caller connects the toggled signal, so building the
    // actions runs none of the handlers.
    const auto toggle = [this](const QString& Name, const QString& Caption, bool Checked) {
        QAction* action = NewAction(Name, Caption, nullptr);
        action->setCheckable(true);
        action->setChecked(Checked);
        return action;
    };
    acShowDisabled = toggle(QStringLiteral("acShowDisabled"), QStringLiteral("Show Disabled Buttons"), true);
    // The entry is hidden but its ticked state still counts: UpdateActionStates reads it and keeps
    // disabled actions visible.
    acShowDisabled->setVisible(false);
    connect(acShowDisabled, &QAction::toggled, this, &TfrmQVMainFrame::UpdateActionStates);
    acEncounterRequired = toggle(QStringLiteral("acEncounterRequired"), QStringLiteral("Check Encounter"), false);
    acTopToolbar = toggle(QStringLiteral("acTopToolbar"), QStringLiteral("Toolbar at the top"), false);
    connect(acTopToolbar, &QAction::toggled, this, &TfrmQVMainFrame::PlaceToolbar);
    acHelpPosition = toggle(QStringLiteral("acHelpPosition"), QStringLiteral("Help Menu on Right"), false);
    acHelpPosition->setVisible(false);
    connect(acHelpPosition, &QAction::toggled, this, [this](bool Checked) {
        // This works in one direction only. Once ticked, the action rebuilds the menu bar and
        // disables itself, so the user cannot untick it.
        if (!Checked)
            return;
        MergePageMenu();
        acHelpPosition->setEnabled(false);
    });
    acDebugLayout = toggle(QStringLiteral("acDebugLayout"), QStringLiteral("Multi-window (DEBUG) Layout"), false);
    // Connected to triggered, not toggled: the layout changes when the user or a trigger call
    // invokes the action, but not when code merely sets the tick.
    connect(acDebugLayout, &QAction::triggered, this, [this] { RunGuarded(this, [this] { DebugLayoutExecute(); }); });
    mnuOneClickSelection = toggle(QStringLiteral("OneClickSelection"), QStringLiteral("One Click Selection"), true);
    connect(mnuOneClickSelection, &QAction::toggled, this, [this](bool Checked) {
        if (frmQVPtSel)
            frmQVPtSel->SetOneCLick(Checked);
    });

    acChangeLog = NewAction(QStringLiteral("acChangeLog"), QStringLiteral("Change Log..."), [] { ShowChangeLog(); });
    acLastRPC = NewAction(QStringLiteral("acLastRPC"), QStringLiteral("RPC &Log"), [] { ShowRPCLogWindow(); });
    acAbout = NewAction(QStringLiteral("acAbout"), QStringLiteral("&About"), [] { ShowAbout(); });
    acAbout->setToolTip(QStringLiteral("About Quorvel"));
    SetPicture(acAbout, imgAbout);
    HelpContents1 = NewAction(QStringLiteral("HelpContents1"), QStringLiteral("&Contents"),
                              [this] { ShowApplicationHelp(); });
    SetPicture(HelpContents1, imgHelp);
    acTimeout = NewAction(QStringLiteral("acTimeout"), QStringLiteral("Timeout test"), [this] { TimeoutExecute(); });
    acDebug = NewAction(QStringLiteral("acDebug"), QStringLiteral("Debug Info"), [] { ShowDebugView(); });
    acDebug->setVisible(false);
}

// The menus are kept in FMenus in the order of their creation, with their group. File has to stay
// the first, because FormCreate and DebugLayoutExecute reach it as FMenus.first().
void TfrmQVMainFrame::BuildMenus() {
    const auto menu = [this](const QString& Name, const QString& Caption, int Group) {
        auto* m = new QMenu(Caption, this);
        m->setObjectName(Name);
        FMenus += qMakePair(m, Group);
        return m;
    };
    QMenu* file = menu(QStringLiteral("mnuFile"), QStringLiteral("&File"), 0);
    file->addAction(acPtSelector);
    file->addAction(acNoteCreate);
    file->addAction(acNewGroupNote);
    file->addSeparator();
    file->addAction(acExitQV);

    QMenu* tools = menu(QStringLiteral("mnuTools"), QStringLiteral("T&ools"), kMenuGroupAfterPages);
    QMenu* fontSize = tools->addMenu(QStringLiteral("Font  Size"));
    fontSize->setObjectName(QStringLiteral("mnuFontSize"));
    fontSize->addActions({ac8, ac10, ac12, ac14});
    tools->addAction(acShowDisabled);
    tools->addAction(acEncounterRequired);

    QMenu* debug = menu(QStringLiteral("mnuDebug"), QStringLiteral("Deb&ug"), kMenuGroupAfterPages);
    debug->addAction(acDebugLayout);
    debug->addAction(mnuOneClickSelection);
    mnuOneClickSelection->setVisible(false);
    debug->addAction(acTopToolbar);
    acTopToolbar->setVisible(false);
    debug->addAction(acHelpPosition);
    debug->addAction(acShowDisabled);
    debug->addAction(acChangeLog);
    debug->addAction(acTimeout);
    // The visibility is set on the menu's own action, which lives as long as the menu, so it stays
    // hidden each time MergePageMenu adds it to the bar again.
    debug->menuAction()->setVisible(false);

    QMenu* help = menu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"), kMenuGroupAfterPages);
    help->addActions({HelpContents1, acChangeLog, acLastRPC, acAbout, acDebug});
    MergePageMenu();
}

void TfrmQVMainFrame::BuildToolbar() {
    auto* bar = new QHBoxLayout(pnlToolbar);
    bbShow = ActionButton(acPtSelector, QStringLiteral("bbShow"));
    bbCreate = ActionButton(acNoteCreate, QStringLiteral("bbCreate"));
    bbStart = ActionButton(acNewGroupNote, QStringLiteral("bbStart"));
    bbExit = ActionButton(acExitQV, QStringLiteral("bbExit"));
    bar->addWidget(bbShow);
    bar->addWidget(bbCreate);
    bar->addWidget(bbStart);
    bar->addStretch(1);
    bar->addWidget(bbExit);
    bvlTool->setFrameShape(QFrame::HLine);
    bvlTool->setObjectName(QStringLiteral("bvlTool"));
    // This height holds until the first ApplyFontSize, which replaces it with one that fits the
    // font.
    pnlToolbar->setFixedHeight(32);
}

// The order matters throughout. User must exist before the provider is set from it and before the
// captions are made. Both pages exist before the saved font, panel sizes and window bounds are
// restored. The inactivity timer starts last, after the first page is shown.
void TfrmQVMainFrame::FormCreate() {
    // The call-log window registers its own refresh as the after-call hook when it is made.
    EnsureRPCLog();
    LogToRPCLog(CommandLineLines(), QStringLiteral("Started as"), true);
    SizeHolder = std::make_unique<TSizeHolder>();
    User = std::make_unique<TUser>();
    ConfigureExceptionLogger();
    Encounter = std::make_unique<TEncounter>();
    // An existing change list is kept, unlike User and Encounter, which are made anew.
    if (!Changes)
        Changes = std::make_unique<TChanges>();
    Encounter->SetProvider(User->DUZ());

    setWindowTitle(UserCaption());
    const TCalvane* broker = SharedBroker();
    FStatusPanels[1]->setText(ToMixedCase(User->Name()));
    if (broker)
        FStatusPanels[2]->setText(broker->Server() + QLatin1Char(':') + QString::number(broker->ListenerPort()));

    frmQVPtSel = CreateForm<TfrmQVPtSel>(this);
    EmbedFormInPanel(frmQVPtSel, pnlPage, TAlign::alClient);
    // The toggle's handler reaches the page only when the user changes the setting, so the
    // starting state is handed over here.
    frmQVPtSel->SetOneCLick(mnuOneClickSelection->isChecked());
    // The group list's removals are reached from the File menu too, ahead of its own entries.
    QMenu* file = FMenus.first().first;
    TfrmQV_SelectedPatients* selected = frmQVPtSel->SelectedPatientsPanel();
    // value(0) gives a null action if the menu is empty, and Qt then appends the entries instead
    // of inserting them.
    file->insertActions(file->actions().value(0), {selected->acRemove, selected->acRemoveAll});
    frmQVEncounter = CreateForm<TfrmQVEncounter>(this);
    EmbedFormInPanel(frmQVEncounter, pnlPage, TAlign::alClient);
    // SwitchTo hides only the page shown before, so a page that has not had its turn must be
    // hidden by hand.
    frmQVEncounter->hide();
    frmQVEncounter->acSelectPatients->setVisible(acDebugLayout->isChecked());
    SetApplicationHelp([this](int, int) { ShowApplicationHelp(); });

    // Keeps a stored size within 8 to 14: 0 becomes 8 and 20 becomes 14. A value between the
    // menu's steps, such as 11, is used as it is, and then no size entry is ticked.
    fUserFontSize = qBound(8, LoadUserFontSize(), 14);
    TfrmBase508Form::SetFontSize(fUserFontSize);
    ApplySavedBounds(this);
    RestoreEncounterPanels();
    // Runs after the saved bounds are applied, because these may come from a different screen
    // arrangement.
    KeepFormInWorkArea(this);
    SwitchTo(frmQVPtSel);

    StartInactivityTimer([this] { TimeoutClose(); }, nullptr);
    // Seconds become milliseconds in 64 bits and are then capped to what an int can hold: 300
    // gives 300000, while 3000000 would give 3000000000 and is cut to 2147483647.
    SetInactivityInterval(static_cast<int>(qMin<qint64>(qint64(User->DTIME()) * 1000, INT_MAX)));
    HideSplash();
    if (FindCmdLineSwitch(QStringLiteral("TESTRPC")))
        RunRPCAvailabilityTest();
}

void TfrmQVMainFrame::ShowApplicationHelp() {
    // A help file that cannot be had leaves the request unanswered, as without a handler.
    try {
        THourglass hourglass;
        RetrieveHelpFile(ApplicationHelpFile());
        ShowHelpTopic(ApplicationHelpFile(), kContentsHelpContext);
    } catch (...) {
    }
}

// User must already exist. Without a broker the brackets stay empty.
QString TfrmQVMainFrame::UserCaption() const {
    const TCalvane* broker = SharedBroker();
    return QStringLiteral("Quorvel in use by: ") + ToMixedCase(User->Name()) + QStringLiteral("  (") +
           (broker ? broker->Server() : QString()) + QLatin1Char(')');
}

// Recording is enabled only by the command line switch, while the two callbacks are set in either
// case. Each parameter line is split at the caret and its second part taken as the recipient, so
// "1^X" adds X. TerminateApp starts as false and is raised by the callbacks on a broker error.
void TfrmQVMainFrame::ConfigureExceptionLogger() {
    TExceptionLogger& logger = ExceptionLogger();
    logger.DaysToPurge = 60;
    logger.TerminateApp = false;
    logger.Enabled = FindCmdLineSwitch(QStringLiteral("EXCEPTION_LOGGER"));
    TStringList emails;
    FetchUserParameterList(emails, QStringLiteral("QL ZAMR EXCEPTION EMAIL"));
    logger.EmailTo.clear();
    for (int i = 0; i < emails.Count(); ++i)
        logger.EmailTo += Piece(emails[i], QLatin1Char('^'), 2);
    logger.OnAppException = [this](QObject* Sender, std::exception_ptr E) { AppException(Sender, E); };
    logger.OnAfterAppException = [this](QObject* Sender, std::exception_ptr E) { AfterAppException(Sender, E); };
    logger.Install();
}

void TfrmQVMainFrame::AppException(QObject* Sender, std::exception_ptr E) {
    // Stay-on-top windows would hide the report; the standard library raises no arithmetic
    // exceptions to annotate. A broker error ends the program once it is reported: the lost or
    // failed connection leaves nothing to go on with.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint))
            w->lower();
    if (IsBrokerError(E))
        ExceptionLogger().TerminateApp = true;
}

// Only a server error on a connection that is still up is reported to the server, since the report
// itself needs that connection. A broker error of any code then marks the program for ending;
// other exceptions are left alone and the program goes on.
void TfrmQVMainFrame::AfterAppException(QObject* Sender, std::exception_ptr E) {
    try {
        std::rethrow_exception(E);
    } catch (const EBrokerError& e) {
        if (e.Code == BrokerCode::ServerError && SharedBroker() && SharedBroker()->Connected()) {
            THourglass hourglass;
            ReportBrokerError(e.Message());
        }
        ExceptionLogger().TerminateApp = true;
    } catch (...) {
    }
}

// The parts follow the order in which SaveUserSettings writes them: note height, base note height,
// left width, top height. "120,40,0,90" gives 120, 40, no left width and 90. A missing or
// unreadable part reads as 0, which means "not stored" for all but the base note height.
TEncounterPanels EncounterPanelsFrom(const QString& Value) {
    const auto piece = [&Value](int N) { return Piece(Value, QLatin1Char(','), N).toInt(); };
    const auto ifPositive = [](int Extent) { return Extent > 0 ? std::optional<int>(Extent) : std::nullopt; };
    return {ifPositive(piece(1)), piece(2), ifPositive(piece(3)), ifPositive(piece(4))};
}

void TfrmQVMainFrame::RestoreEncounterPanels() {
    const QString value = SavedBoundsValue(QStringLiteral("QV_EncounterPanels"));
    // With nothing stored the panels keep the sizes they were built with.
    if (!frmQVEncounter || value.isEmpty())
        return;
    const TEncounterPanels panels = EncounterPanelsFrom(value);
    if (panels.NoteHeight)
        SetPaneExtent(frmQVEncounter->pnlNote, *panels.NoteHeight);
    frmQVEncounter->SetBaseNoteHeight(panels.BaseNoteHeight);
    if (panels.LeftWidth)
        SetPaneExtent(frmQVEncounter->pnlLeft, *panels.LeftWidth);
    if (panels.TopHeight && frmQVPtSel)
        SetPaneExtent(frmQVPtSel->pnlTop, *panels.TopHeight);
}

// Asking for the page already shown skips the switch but still refreshes menus and actions, so it
// can be used as a refresh. The old page is hidden and not freed, and keeps its contents. A null
// page only hides the current one.
void TfrmQVMainFrame::SwitchTo(TfrmPage* NewForm) {
    if (NewForm != FLastPage) {
        if (FLastPage)
            FLastPage->hide();
        FLastPage = NewForm;
        if (NewForm) {
            NewForm->raise();
            NewForm->show();
            NewForm->FocusFirstControl();
            if (ScreenReaderActive())
                ScreenReaderInstance().Speak(QStringLiteral("Switching to ") + NewForm->windowTitle() +
                                             QStringLiteral(" form"));
        }
        // Pending events of the page change are handled before the menus and action states are
        // worked out.
        ProcessMessages();
    }
    MergePageMenu();
    UpdateActionStates();
}

// Rebuilds the bar from nothing, so it can be called at any time: File, then the menus of the
// current page, then Tools, Debug and Help. Clearing the bar does not delete the menus, which
// belong to other objects.
void TfrmQVMainFrame::MergePageMenu() {
    mnuQVMain->clear();
    const auto addGroup = [this](bool AfterPages) {
        for (const auto& [menu, group] : FMenus)
            if ((group >= kMenuGroupAfterPages) == AfterPages)
                mnuQVMain->addMenu(menu);
    };
    addGroup(false);
    if (FLastPage)
        for (QMenu* menu : FLastPage->PageMenu())
            mnuQVMain->addMenu(menu);
    addGroup(true);
}

// Once notes or encounters were created, the way back to the selector is closed and only starting
// over remains. Creating a note needs the selection page and at least one chosen patient.
void TfrmQVMainFrame::UpdateActionStates() {
    const bool onSelection = FLastPage && FLastPage == frmQVPtSel;
    const bool groupStarted =
        frmQVEncounter && (frmQVEncounter->NotesCreated() || frmQVEncounter->EncountersCreated());
    const bool selectorEnabled = !onSelection && !groupStarted;
    const bool startOverEnabled = !onSelection;
    acPtSelector->setEnabled(selectorEnabled);
    acNewGroupNote->setEnabled(startOverEnabled);
    acNoteCreate->setEnabled(onSelection && !SelectedPatients.empty());
    // A hidden action reads as disabled, so visibility follows the states just set.
    const auto shown = [this](bool Enabled) {
        return (Enabled || acShowDisabled->isChecked()) && !acDebugLayout->isChecked();
    };
    acPtSelector->setVisible(shown(selectorEnabled));
    acNewGroupNote->setVisible(shown(startOverEnabled));
}

void TfrmQVMainFrame::ApplyFontSize(int Value) {
    QFont f = font();
    f.setPointSize(Value);
    setFont(f);
    update();
    if (frmQVPtSel)
        frmQVPtSel->SetFontSize(Value);
    if (frmQVEncounter)
        frmQVEncounter->SetFontSize(Value);
    pnlToolbar->setFixedHeight(StandardLineHeight() + 24);
    ac8->setChecked(Value == 8);
    ac10->setChecked(Value == 10);
    ac12->setChecked(Value == 12);
    ac14->setChecked(Value == 14);
    for (QPushButton* button : {bbShow, bbCreate, bbStart, bbExit})
        FitControlToText(button, 16);
    // A larger font may need a larger window, so the size is limited to the work area first. The
    // comparison needs the old size, which is why fUserFontSize is updated only further down.
    if (Value > fUserFontSize) {
        int w = width();
        int h = height();
        LimitFormToWorkArea(this, w, h);
        resize(w, h);
    }
    KeepFormInWorkArea(this);
    if (RPCLogExists())
        RPCLogWindow()->setFontSize(Value);
    fUserFontSize = Value;
    // The exit button takes the width of the selection page's cancel button, so it must be set
    // before the widths are added up.
    if (frmQVPtSel)
        bbExit->setFixedWidth(frmQVPtSel->cmdCancel->sizeHint().width());
    int minWidth = bbShow->width() + bbCreate->width() + bbStart->width() + bbExit->width() + 40;
    // Lets layout events caused by the new font run before the encounter page is asked for its
    // minimum width.
    ProcessMessages();
    if (frmQVEncounter)
        minWidth = qMax(minWidth, frmQVEncounter->getMinWidth() + 12);
    setMinimumWidth(minWidth);
}

// Remembers whose note was open for the return to the selector. Leaving group mode clears the
// memory; leaving a single patient stores that one, or keeps the former value if none is chosen.
// Outside group mode the encounter page has to exist.
void TfrmQVMainFrame::PtSelectorExecute() {
    if (ForAllPatients)
        LastPatientDFN.clear();
    else if (const QString dfn = frmQVEncounter->ChosenPatientDFN(); !dfn.isEmpty())
        LastPatientDFN = dfn;
    ForAllPatients = false;
    SwitchTo(frmQVPtSel);
}

// Passes the chosen group from the selection page to the encounter page. The encounter is filled
// from the panel before the patients are loaded, and ForAllPatients is set before doForAll runs.
// An incomplete encounter stops this only while acEncounterRequired is ticked.
void TfrmQVMainFrame::NoteCreateExecute() {
    const auto warn = [](const QString& Text) {
        ShowMessageDialog(Text, QStringLiteral("Warning"), TMsgDlgType::mtWarning, std::nullopt, {TMsgDlgBtn::mbOK});
    };
    if (SelectedPatients.empty())
        return warn(QStringLiteral("Please select at least one patient"));
    if (acEncounterRequired->isChecked() && !frmQVPtSel->isComplete())
        return warn(QStringLiteral("Please complete the encounter information"));
    frmQVPtSel->setEncounter();
    frmQVEncounter->LoadPatientList(&SelectedPatients);
    ForAllPatients = true;
    frmQVEncounter->doForAll(true);
    SwitchTo(frmQVEncounter);
    StartedOver = false;
    frmQVEncounter->setLayout(acDebugLayout->isChecked() ? QStringLiteral("DEBUG") : QString());
    // With a single patient there is nothing to switch between, so the action is ticked but
    // disabled.
    frmQVEncounter->actForAllPatients->setEnabled(SelectedPatients.size() > 1);
    frmQVEncounter->actForAllPatients->setChecked(true);
}

void TfrmQVMainFrame::NewGroupNoteExecute() {
    if (frmQVEncounter)
        frmQVEncounter->DoStartOver();
    else
        MergePageMenu();
}

void TfrmQVMainFrame::TimeoutExecute() {
    if (ConfirmTimeoutClose())
        TimeoutClose();
}

// Applies the ticked state to both pages and to the window's own parts. In the debug layout the
// status bar replaces the toolbar, and the page's own patient action stands in for the selector.
void TfrmQVMainFrame::DebugLayoutExecute() {
    const bool debug = acDebugLayout->isChecked();
    for (QAction* entry : FMenus.first().first->actions())
        if (entry == acPtSelector)
            entry->setVisible(!debug);
    const QString layout = debug ? QStringLiteral("DEBUG") : QString();
    if (frmQVEncounter) {
        frmQVEncounter->acDebugView->setChecked(debug);
        frmQVEncounter->acSelectPatients->setVisible(debug);
        frmQVEncounter->setLayout(layout);
    }
    if (frmQVPtSel)
        frmQVPtSel->setLayout(layout);
    sbMain->setVisible(debug);
    PlaceToolbar(debug);
    setWindowTitle(debug ? QStringLiteral("Quorvel/Encounters") : UserCaption());
    // If this changes the tick, its toggled signal calls PlaceToolbar once more. The repeat has no
    // effect, because that method removes both widgets before inserting them.
    acTopToolbar->setChecked(debug);
    pnlToolbar->setVisible(!debug);
    bvlTool->setVisible(!debug);
    UpdateActionStates();
}

// Both widgets are taken out first, so the page's index is counted without them. With the page at
// 0, the line goes to 1 and the toolbar to 2, ahead of the status bar. At the top the order is
// reversed, so that the line again lies between toolbar and page. The cast relies on the layout
// made in the constructor.
void TfrmQVMainFrame::PlaceToolbar(bool AtTop) {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->removeWidget(bvlTool);
    layout->removeWidget(pnlToolbar);
    if (AtTop) {
        layout->insertWidget(0, pnlToolbar);
        layout->insertWidget(1, bvlTool);
    } else {
        const int atPage = layout->indexOf(pnlPage);
        layout->insertWidget(atPage + 1, bvlTool);
        layout->insertWidget(atPage + 2, pnlToolbar);
    }
}

// Receives what the pages report. The two selection messages use the page pointers without a test,
// so they may be sent only while those pages exist. Unknown messages go on to the base class.
void TfrmQVMainFrame::HandleMessage(TMessageEvent& Message) {
    switch (Message.Msg) {
    case UM_QVSELECT:
        frmQVPtSel->setActionStatus();
        FocusSafely(frmQVPtSel->cboPatient);
        UpdateActionStates();
        return;
    case UM_QVSELECTPATIENT:
        frmQVEncounter->acSelectPatients->trigger();
        return;
    case UM_QVMENU:
        MergePageMenu();
        return;
    case UM_QVNOTES_CREATED:
    case UM_QVENCOUNTERS_CREATED:
        acPtSelector->setEnabled(false);
        return;
    case UM_QVDEBUG:
        if (frmEncounterFrame)
            frmEncounterFrame->ShowLog(Message.WParam == 1);
        return;
    case UM_SHOWPAGE:
        if (FLastPage)
            FLastPage->DisplayPage();
        return;
    default:
        TfrmBase508Form::HandleMessage(Message);
    }
}

// The base class goes first, and its answer is returned whatever is done here afterwards.
bool TfrmQVMainFrame::event(QEvent* Event) {
    const bool handled = TfrmBase508Form::event(Event);
    if (Event->type() == QEvent::WindowActivate) {
        MergePageMenu();
        // The window itself took the focus: it belongs on the page.
        if (FLastPage && !FLastPage->Destroying() && FLastPage->isVisible() &&
            (!focusWidget() || focusWidget() == this))
            FLastPage->FocusFirstControl();
    }
    return handled;
}

void TfrmQVMainFrame::showEvent(QShowEvent* Event) {
    TfrmBase508Form::showEvent(Event);
    acDebug->setVisible(FindCmdLineSwitch(QStringLiteral("DEBUG")));
    // Applied on showing with the size already in force, so the branch that enlarges the window
    // for a bigger font is not taken.
    ApplyFontSize(fUserFontSize);
}

// The second and third panel get the width of their text plus 24 pixels, and the first takes the
// rest. On a bar of 800 with texts of 100 and 150 this is 124, 174 and 502; on a narrow bar the
// first shrinks to 0.
void TfrmQVMainFrame::resizeEvent(QResizeEvent* Event) {
    TfrmBase508Form::resizeEvent(Event);
    int rest = sbMain->width();
    for (int i = 1; i < 3; ++i) {
        const int w = FStatusPanels[i]->fontMetrics().horizontalAdvance(FStatusPanels[i]->text()) + 24;
        FStatusPanels[i]->setFixedWidth(w);
        rest -= w;
    }
    FStatusPanels[0]->setFixedWidth(qMax(0, rest));
}

// A close already under way, such as the one after a time-out, is let through without the
// question.
bool TfrmQVMainFrame::CloseQuery() {
    if (FClosing)
        return true;
    const QString question = QStringLiteral("Do you want to close the \"") +
                             ExecutableVersionValue(QStringLiteral("FileDescription")) +
                             QStringLiteral("\" application?");
    return ShowMessageBox(question, QStringLiteral("Closing Quorvel"), MB_YESNO | MB_ICONQUESTION) == mrYes;
}

void TfrmQVMainFrame::closeEvent(QCloseEvent* Event) {
    // The time-out may close the program while the question is open: it closes without asking.
    if (!CloseQuery() && !FClosing) {
        Event->ignore();
        return;
    }
    FormClose();
    TfrmBase508Form::closeEvent(Event);
    Event->accept();
    // The call log and other windows may still be open: the program ends with its main window.
    QCoreApplication::quit();
}

// Must be called from inside a catch block, since current_exception is null elsewhere.
void TfrmQVMainFrame::ReportCloseError() {
    if (TApplication* app = Application())
        app->HandleException(this, std::current_exception());
}

// Each step has its own try block, so a failure in one is reported and the following ones still
// run. FClosing is set first, because CloseQuery and the MainFormClosing hook read it while the
// steps are at work.
void TfrmQVMainFrame::FormClose() {
    FClosing = true;
    try {
        StopInactivityTimer();
    } catch (...) {
        ReportCloseError();
    }
    // The group's notes are finished while the group is still there: the page's close handling
    // stores the typed text, asks to sign or save, and deletes notes without text. The change
    // list then unlocks what is left before the group goes.
    AppShuttingDown = true;
    try {
        if (frmQVEncounter)
            frmQVEncounter->CloseGroupNotes(FUnattendedClose);
        if (Changes)
            Changes->Clear();
    } catch (...) {
        ReportCloseError();
    }
    try {
        SelectedPatients.clear();
    } catch (...) {
        ReportCloseError();
    }
    // Qt cannot let a failing server call out of a close: it is reported, and the window closes.
    try {
        SaveUserSettings();
    } catch (...) {
        ReportCloseError();
    }
    // Comes last, so that the server calls made by the steps above have been made before the log
    // is saved.
    SaveRPCLogAtExit();
}

// The four extents must keep the order that EncounterPanelsFrom reads. A missing selection page
// writes 0, which is read back as "not stored". SizeHolder must still be alive, so this has to run
// before the destructor.
void TfrmQVMainFrame::SaveUserSettings() {
    SaveUserFontSize(font().pointSize());
    RememberBounds(this);
    TStringList sizes;
    if (frmQVEncounter)
        sizes.Add(BoundsSaveLine(QStringLiteral("QV_EncounterPanels"), PaneExtent(frmQVEncounter->pnlNote),
                                 PaneExtent(frmQVEncounter->pnlBaseNote), PaneExtent(frmQVEncounter->pnlLeft),
                                 frmQVPtSel ? PaneExtent(frmQVPtSel->pnlTop) : 0));
    SizeHolder->AddSizesToStrList(sizes);
    SaveAllSizes(sizes);
}

void TfrmQVMainFrame::TimeoutClose() {
    // Both flags are set before any dialog is closed: FClosing suppresses the closing question,
    // and FUnattendedClose tells the encounter page that nobody is there to answer.
    FClosing = true;
    FUnattendedClose = true;
    // Dialogs still open go first, innermost first, so that no code of theirs goes on after the
    // objects it works on were freed by the close.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == this)
            break;
        modal->close();
        // A dialog can refuse to close. Hiding it takes it out of the modal state, without which
        // the loop would meet the same dialog forever.
        if (QApplication::activeModalWidget() == modal)
            modal->hide();
    }
    close();
    TerminateApplication();
}
