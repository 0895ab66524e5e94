// Every window of the program under a screen reader, against halvod with the demo data: every
// control named, every control the Tab key reaches with a Qt accessible name and role, and, with
// the recording plug-in, answered to the plug-in. Once with the plug-in, once with "FORCEJAWS"
// and no plug-in (as under Orca).
#include "app/MainFrameSession.h"
#include "app/ModalAnswers.h"
#include "access/ServedPlugIn.h"
#include "broker/FakeSignonUi.h"

#include "access/FormClassRegistry.h"
#include "access/KW508AccessibilityRouter.h"
#include "access/KW508ScreenReaderDLLLinker.h"
#include "access/managers/ComponentPaths.h"
#include "access/managers/ControlRoles.h"
#include "access/managers/KW508AccessibilityManager.h"
#include "access/managers/KWGlobalComponentRegistry.h"
#include "app/EncounterEditorEntry.h"
#include "app/TextCheckRun.h"
#include "app/TextChecker.h"
#include "app/fQV_About.h"
#include "app/fQV_Encounter.h"
#include "app/fQV_PtSel.h"
#include "app/fQV_Timeout.h"
#include "app/fRptBox.h"
#include "app/fSpellCheck.h"
#include "app/fWordNotify.h"
#include "app/frmAddlSigners.h"
#include "app/frmEncounter.h"
#include "app/frmNoteDelReason.h"
#include "app/frmNoteProperties.h"
#include "app/frmSignItem.h"
#include "app/HelpViewer.h"
#include "broker/UnilogCertificates.h"
#include "broker/windows/KOFLoginForm.h"
#include "broker/windows/SelDivForm.h"
#include "broker/windows/UnilogCertSelectForm.h"
#include "broker/windows/VCEdit.h"
#include "broker/windows/frmAddServer.h"
#include "broker/windows/frmErrMsg.h"
#include "broker/windows/frmSSHPrompt.h"
#include "broker/windows/frmSignon.h"
#include "broker/windows/frmSignonConfig.h"
#include "broker/windows/frmSignonMsg.h"
#include "broker/windows/rpcConfig.h"
#include "common/MessageDialog.h"
#include "data/Encounter.h"
#include "diag/AppExcept.h"
#include "diag/fDebugReport.h"
#include "diag/fQV_Debug.h"
#include "data/JOVData.h"
#include "data/oQV_PtData.h"
#include "data/rJOV.h"
#include "data/uCore.h"
#include "common/ScreenReader.h"
#include "app/fDupPts.h"
#include "controls/QLComboBox.h"
#include "controls/QLfrmDateRange.h"
#include "controls/QLfrmDtTm.h"
#include "encounter/fVitalsDate.h"
#include "controls/fQV_Wait.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/fHFSearch.h"
#include "encounter/fJOVBase.h"
#include "encounter/fJOVLex.h"
#include "encounter/fJOVOther.h"
#include "encounter/fJOVProvider.h"
#include "net/QLNet.h"
#include "net/ServerDates.h"
#include "net/SharedCalvane.h"
#include "net/frmRPCLog.h"
#include "platform/WindowHandles.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <set>

namespace {

// The day the server's clock is set to: a day the code search looks up in ICD-10.
constexpr double kToday = 3261221.1;
// The demo clinic whose visits take GAF scores.
constexpr qint64 kMentalHealthClinic = 2002;

// The bases never shown alone.
const QStringList kExemptClasses = {"TfrmBase508Form", "TfrmBase508Dialog", "TfrmPage",
                                    "TfrmJOVBase",     "TfrmJOVBaseGrid",   "TfrmJOVBaseMain"};

// A part Qt makes of its own widgets (scroll bars, headers, a spin box's edit, a status bar's
// size grip …): not a control.
bool IsQtPart(const QWidget* Widget) {
    // Qt gives its internal widgets names with this prefix, so the name decides before class or
    // parent is looked at.
    if (Widget->objectName().startsWith(QStringLiteral("qt_")))
        return true;
    // A name of our own, or a class not starting with Q, marks a control the program made. A
    // subclass without Q_OBJECT still reports its Qt base's class name here, so only its object
    // name tells it apart.
    if (!Widget->objectName().isEmpty() || Widget->metaObject()->className()[0] != 'Q')
        return false;
    if (Widget->inherits("QSizeGrip"))
        return true;
    // An unnamed Qt widget without a parent has nothing to be a part of, so it counts as a control
    // and fails the name check.
    const QWidget* parent = Widget->parentWidget();
    if (!parent)
        return false;
    // An unnamed Qt widget is a part when its parent is one or is a widget Qt builds from pieces.
    // An unnamed header inside a tree view is a part because the tree view is a scroll area; its
    // own unnamed children then follow through the recursion.
    return IsQtPart(parent) || qobject_cast<const QAbstractScrollArea*>(parent)
           || qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent)
           || qobject_cast<const QTabBar*>(parent) || qobject_cast<const QCalendarWidget*>(parent)
           || qobject_cast<const QLineEdit*>(parent) || qobject_cast<const QSplitter*>(parent);
}

// Starts at the widget itself and stops short of the window. The viewport is excepted because a
// scroll area's content hangs below it: without the exception, every control placed in a scroll
// area would be left out of the walk.
bool BelowQtPart(const QWidget* Widget, const QWidget* Window) {
    for (const QWidget* w = Widget; w && w != Window; w = w->parentWidget())
        if (IsQtPart(w) && !w->objectName().startsWith(QStringLiteral("qt_scrollarea_viewport")))
            return true;
    return false;
}

// The window's class (its opener's name for a dialog without a class of its own for Qt), then
// the control's path below the window, and its class.
QString Where(const QWidget& Window, const QWidget* Control, const QString& Opened) {
    // Built from the control upwards, so each name is put in front. For the window itself the path
    // stays empty, and only the class names identify it.
    QStringList path;
    for (const QWidget* w = Control; w && w != &Window; w = w->parentWidget())
        path.prepend(w->objectName().isEmpty() ? QStringLiteral("<%1>").arg(w->metaObject()->className())
                                               : w->objectName());
    const QString window = QString::fromLatin1(Window.metaObject()->className());
    // The three texts go into one arg call, which replaces all the markers in a single pass. A
    // percent sign in an object name is therefore not taken for a marker.
    return QStringLiteral("%1: %2 (%3)")
        .arg(window.startsWith(u'Q') ? Opened : window, path.join(u'.'),
             QString::fromLatin1(Control->metaObject()->className()));
}

// What the plug-in was sent for a request: status, caption and value.
struct TSent {
    // Stays -1 when the recorded line does not have the expected form, which CheckAnswered reports
    // with the line itself.
    int Status = -1;
    QString Caption, Value;
};

// Takes the second, third and fourth arguments of a recorded call. ComponentData(7,3,"Name",NULL,
// gives status 3, caption Name and a null value. A quoted text ends at the first quote that lets
// the rest of the pattern match, and it may contain line breaks.
TSent Parse(const QString& Line) {
    static const QRegularExpression format(
        QStringLiteral("^ComponentData\\(\\d+,(\\d+),(NULL|\"(?:.*?)\"),(NULL|\"(?:.*?)\"),"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = format.match(Line);
    if (!match.hasMatch())
        return {};
    // NULL becomes a null string, and quoted text loses its first and last character, so a quoted
    // empty text becomes an empty string. Callers treat both as no answer.
    const auto text = [](const QString& Field) { return Field == QLatin1String("NULL") ? QString() : Field.mid(1, Field.size() - 2); };
    return {match.captured(1).toInt(), text(match.captured(2)), text(match.captured(3))};
}

// The walk shared by both suites. WalkEveryWindow runs each opener, and the opener calls back with
// its window while it is shown. WalkWindow then checks names and passes the controls Tab reaches
// to CheckFocusable, which goes on to CheckAnswered when a plug-in is served and the control's
// form has a manager. The screen reader setup is static and lasts for the suite, while the record
// of walked classes belongs to one test.
class AccessWalk : public MainFrameSession {
public:
    using TVisit = std::function<void(QWidget& Window)>;
    // Brings its window up, hands it to the visit while it is shown, and takes it down.
    struct TOpener {
        // A label for messages and traces, not always a bare class name: two openers may show the
        // same class in different states.
        QString Window;
        // Must call the visit at least once before returning; WalkEveryWindow fails an opener that
        // does not.
        std::function<void(AccessWalk& Walk, const TVisit& Visit)> Open;
    };

protected:
    // The base suite is set up first, because the remote call below needs its connection. Suites
    // call this from their own SetUpTestSuite with the mode they want.
    static void ServeScreenReader(bool WithPlugIn) {
        MainFrameSession::SetUpTestSuite();
        InitEncounterFrameModule();
        ConnectEncounterEditor();
        // Fixed notation with one decimal sends 3261221.1. The default format keeps six
        // significant digits and would send 3.26122e+06, a different time.
        RemoteCall("XTEST SET CLOCK", {QString::number(kToday, 'f', 1)});
        ResetServerClockCache();
        if (WithPlugIn) {
            served = std::make_unique<TServedPlugIn>();
            plugIn = &served->PlugIn();
        } else {
            // As the program starts with the switch; the router decides afresh on its next question.
            SetScreenReaderDecision(DecideScreenReaderActive({QStringLiteral("/FORCEJAWS")}, {}));
            // Done after the decision is set, so that a router made earlier cannot keep an answer
            // from before it.
            FinalizeAccessibilityRouter();
        }
    }
    // Undoes the setup with the base suite last. The raw pointer is cleared before its owner is
    // reset, so it never dangles, and the decision is emptied so that the next suite does not
    // inherit a forced reader.
    static void TearDownTestSuite() {
        FinalizeEncounterFrameModule();
        plugIn = nullptr;
        served.reset();
        FinalizeAccessibilityRouter();
        SetScreenReaderDecision(std::nullopt);
        MainFrameSession::TearDownTestSuite();
    }

    static const std::vector<TOpener>& Openers();

    // Every opener's window visited, and every registered class among the forms walked.
    void WalkEveryWindow() {
        // A failed check does not end the loop, so one run reports the faults of all the windows.
        for (const TOpener& opener : Openers()) {
            SCOPED_TRACE(opener.Window.toStdString());
            // Where reads this to name dialogs whose own class name is only a Qt one.
            opened = opener.Window;
            int visits = 0;
            opener.Open(*this, [this, &visits](QWidget& Window) {
                ++visits;
                WalkWindow(Window);
            });
            // Without the count, an opener whose window never came up would pass, since no check
            // would have run.
            EXPECT_GT(visits, 0) << opener.Window.toStdString() << " was not shown";
        }
        // Ties the opener table to the form registry: a newly registered form class fails here
        // until an opener shows it or it is listed as exempt. Each test has its own fixture object
        // and so an empty set, which means that each mode must complete the walk by itself.
        for (const QString& name : RegisteredFormClasses())
            if (!kExemptClasses.contains(name))
                EXPECT_TRUE(walkedClasses.count(name)) << name.toStdString() << " has no opener in the walk";
    }

    // Checks the window in the state it has now. Controls on a hidden page are looked at for their
    // names only, so a window with pages has to be visited once per page.
    void WalkWindow(QWidget& Window) {
        QApplication::setActiveWindow(&Window);
        // The search goes through all levels but leaves out the window itself, which is added in
        // front so that its name and class are checked too.
        QList<QWidget*> controls = Window.findChildren<QWidget*>();
        controls.prepend(&Window);
        for (QWidget* control : controls) {
            // Recorded before the skips below, so a form embedded in another window, such as a
            // page of the encounter editor, counts as walked through its host.
            if (IsForm(control))
                walkedClasses.insert(QString::fromLatin1(control->metaObject()->className()));
            if (control->isWindow() && control != &Window)
                continue; // a popup or a window of its own, walked when it is shown
            if (BelowQtPart(control, &Window))
                continue;
            // Applies to hidden and disabled controls as well. The failure is added without
            // leaving the loop, so all unnamed controls are listed at once.
            if (control->objectName().trimmed().isEmpty())
                ADD_FAILURE() << Where(Window, control, opened).toStdString() << " has no objectName";
            // The mask tests the Tab bit alone: StrongFocus contains it and passes, ClickFocus
            // does not and fails. A control with a focus proxy hands its focus on, and a proxy
            // inside the window is checked as an entry of its own.
            if (control != &Window && control->isVisible() && control->isEnabled()
                && (control->focusPolicy() & Qt::TabFocus) && !control->focusProxy())
                CheckFocusable(Window, *control);
        }
    }

    // The assertion leaves only this function, so a control without an interface does not stop the
    // walk over the others.
    void CheckFocusable(QWidget& Window, QWidget& Control) {
        const std::string where = Where(Window, &Control, opened).toStdString();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&Control);
        ASSERT_TRUE(face) << where;
        const QString name = face->text(QAccessible::Name);
        EXPECT_FALSE(name.trimmed().isEmpty()) << where << " has no accessible name";
        // Client is what Qt reports for a plain widget without a more telling role, so it is
        // refused along with no role at all.
        const QAccessible::Role role = face->role();
        EXPECT_TRUE(role != QAccessible::NoRole && role != QAccessible::Client && role != QAccessible::Border)
            << where << " has role " << role;
        // Where the program assigns a role for the reader, Qt must report the matching one, so
        // that both routes describe the control alike. An empty role leaves only the general check
        // above.
        if (const QString readerRole = ScreenReaderRoleOf(&Control); !readerRole.isEmpty())
            EXPECT_EQ(role, QtRoleOf(readerRole)) << where << " (" << readerRole.toStdString() << ")";
        // Skipped in the forced walk, where there is no plug-in, and for controls whose form has
        // no manager to answer for them.
        if (plugIn && ManagerOf(Control))
            CheckAnswered(Window, Control, name);
    }

    // The accessibility manager of the control's form; none for a window no form (the broker's,
    // the message dialog, the call log), whose controls the plug-in reads through Qt alone.
    static TKW508AccessibilityManager* ManagerOf(QWidget& Control) {
        // Each cast gives null for null, so a control without a form, a window of another kind and
        // a form without a manager all end in the same null result.
        auto* form = dynamic_cast<TfrmBase508Form*>(OwnerForm(&Control));
        return form ? dynamic_cast<TKW508AccessibilityManager*>(form->amgrMain) : nullptr;
    }

    // Plays one request from the screen reader: waits until the control is registered, fires a
    // query for its handle and reads the reply from the plug-in's journal.
    void CheckAnswered(QWidget& Window, QWidget& Control, const QString& QtName) {
        const std::string where = Where(Window, &Control, opened).toStdString();
        // The query names the control by its handle alone, so nothing further can be tested
        // without one.
        const HWND handle = GetControlHandle(&Control);
        ASSERT_NE(handle, 0u) << where;
        TKWGlobalComponentRegistry& registry = *ComponentRegistry();
        // A control shown after it was registered is found by the registry's next recheck.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !registry.IsPending(&Control); }, 5000)) << where << " stays pending";
        EXPECT_TRUE(registry.IsRegistered(&Control)) << where << " is not registered";
        // Emptied right before the query, so that the count of one below covers this request and
        // no earlier traffic.
        plugIn->ClearJournal();
        TRecordingPlugIn::Fire(ScreenReaderDLLPath(), handle, DataBits::Caption | DataBits::Value);
        const QStringList sent = plugIn->Calls(QStringLiteral("ComponentData"));
        ASSERT_EQ(sent.size(), 1) << where;
        const TSent answer = Parse(sent[0]);
        // An unreadable line gives -1, which has every bit set and so fails the next check too.
        // The message here carries the raw line to tell the two cases apart.
        EXPECT_NE(answer.Status, -1) << where << ": " << sent[0].toStdString();
        EXPECT_FALSE(answer.Status & DataBits::NoData) << where << " is not answered";
        // One of the two texts is enough: an edit may answer with its value, a button with its
        // caption.
        if (!answer.Caption.trimmed().isEmpty() || !answer.Value.trimmed().isEmpty())
            return;
        // With both texts blank, the control passes only if its Qt name may stand in: it has no
        // item of its own, or its item uses the default, and that name is not blank. An item that
        // overrides the default and still sends nothing is a failure.
        const TKW508AccessibilityItem* item = ManagerOf(Control)->FindItem(&Control, false);
        const bool namesItself = (!item || item->UseDefault()) && !QtName.trimmed().isEmpty();
        EXPECT_TRUE(namesItself) << where << " answers neither caption nor value";
    }

    // Static because it is made once per suite and outlives the fixture object of each test.
    static inline std::unique_ptr<TServedPlugIn> served;
    // The served plug-in's; none in the forced walk.
    static inline TRecordingPlugIn* plugIn = nullptr;
    std::set<QString> walkedClasses;
    QString opened;
};

// A form made as its module makes it, given what it shows (Prepare), shown while it is visited.
template <class TWindow>
AccessWalk::TOpener Shown(const char* Name, std::function<void(TWindow&)> Prepare = {}) {
    // Prepare is captured by value, because the opener is kept in a static table long after this
    // call returns. It runs before the form is shown, and the form is freed once the visit is
    // over.
    return {QString::fromLatin1(Name), [Prepare](AccessWalk&, const AccessWalk::TVisit& Visit) {
                TWindow* window = CreateForm<TWindow>(nullptr);
                if (Prepare)
                    Prepare(*window);
                window->show();
                Visit(*window);
                window->Free();
            }};
}

// A window that is no form, made by Make and shown while it is visited.
template <class TWindow>
AccessWalk::TOpener Dialog(const char* Name, std::function<std::unique_ptr<TWindow>()> Make) {
    // Shown without a modal loop, so the visit follows directly. The window is destroyed when the
    // opener returns, and a new one is made each time.
    return {QString::fromLatin1(Name), [Make](AccessWalk&, const AccessWalk::TVisit& Visit) {
                const std::unique_ptr<TWindow> window = Make();
                window->show();
                Visit(*window);
            }};
}

// A modal window of TWindow opened by Start, visited from inside its modal loop and cancelled.
template <class TWindow>
AccessWalk::TOpener Modal(const char* Name, std::function<void(AccessWalk& Walk, const AccessWalk::TVisit&)> Start,
                          std::function<void(TWindow&, const AccessWalk::TVisit&)> Inside = {}) {
    return {QString::fromLatin1(Name), [Start, Inside](AccessWalk& Walk, const AccessWalk::TVisit& Visit) {
                // Must exist before Start, which blocks in the window's modal loop until this
                // handler has run. Capturing by reference is sound because the handler goes out of
                // scope before the opener returns.
                TModalWindowAnswers<TWindow> answers({[&](TWindow& Window) {
                    if (Inside)
                        Inside(Window, Visit);
                    else
                        Visit(Window);
                    // Ends the modal loop after the visit; without a result Start would not
                    // return.
                    Window.SetModalResult(mrCancel);
                }});
                Start(Walk, Visit);
            }};
}

// Each page the editor shows, and the editor once more on the page it ends on.
void VisitEveryPage(TfrmEncounterFrame& Frame, const AccessWalk::TVisit& Visit) {
    // Pages not shown in the current mode are passed over. Switching first matters because
    // WalkWindow checks focus, name and role only on visible controls.
    for (TfrmJOVBase* page : Frame.findChildren<TfrmJOVBase*>())
        if (Frame.PageShown(page)) {
            Frame.SwitchToPage(page);
            Visit(Frame);
        }
    // Also guarantees one visit when no page is shown, so the checks on the editor itself still
    // run.
    Visit(Frame);
}

// The sign-on dialogs are given this by reference; as a function static it outlives each of them.
FakeSignonUi& SignonUi() {
    static FakeSignonUi ui;
    return ui;
}

// Built once and shared by both suites, so no entry may hold on to a fixture; each receives the
// running one as Walk. Order matters where an entry uses what an earlier one left behind, as the
// single-patient editor does with the selected patients.
const std::vector<AccessWalk::TOpener>& AccessWalk::Openers() {
    static const std::vector<TOpener> openers = {
        {"TfrmQVMainFrame",
         [](AccessWalk& Walk, const TVisit& Visit) {
             TfrmQVMainFrame& main = Walk.MakeMainFrame();
             QApplication::setActiveWindow(&main);
             TfrmQVPtSel& selection = *main.SelectionPage();
             QLineEdit& edit = selection.cboPatient->EditBox();
             QTest::keyClicks(&edit, QStringLiteral("z1003"));
             // Fires the pending pause at once instead of waiting for it, so that the typed text
             // has been acted on before Return is pressed.
             if (selection.cboPatient->KeyPauseTimer().isActive())
                 QMetaObject::invokeMethod(&selection.cboPatient->KeyPauseTimer(), "timeout");
             QTest::keyClick(&edit, Qt::Key_Return);
             Visit(main);
         }},
        Modal<TfrmEncounterFrame>(
            "TfrmEncounterFrame",
            [](AccessWalk& Walk, const TVisit& Visit) {
                TfrmQVEncounter& notes = Walk.OpenGroupAtClinic({QStringLiteral("100001"), QStringLiteral("100003")});
                // The main frame is visited with the group open and again once the notes exist, as
                // what it shows and enables may differ.
                Visit(*Walk.mainFrame);
                // Set up before the action is triggered, since the properties dialog runs its own
                // modal loop inside that call.
                TModalWindowAnswers<TfrmNoteProperties> properties({[&Visit](TfrmNoteProperties& Dialog) {
                    Visit(Dialog);
                    // Accepted rather than cancelled, because the encounter editor opened below
                    // needs the notes this creates, which is checked right after.
                    Dialog.OKClick();
                }});
                notes.actNewNote->trigger();
                EXPECT_TRUE(notes.NotesCreated());
                Visit(*Walk.mainFrame);
                // Blocks while the editor is open; the handler of the enclosing Modal visits its
                // pages and cancels it.
                notes.actNewEncounter->trigger();
            },
            &VisitEveryPage),
        // The pages group mode leaves out, at the clinic whose visits take GAF scores.
        Modal<TfrmEncounterFrame>(
            "TfrmEncounterFrame, one patient",
            [](AccessWalk&, const TVisit&) {
                // Makes the first selected patient the current one and keeps the group for later.
                // The selection must not be empty: it comes from the group opened by the entry
                // before.
                TPatient* const group = std::exchange(Patient, &SelectedPatients.front()->Patient());
                const qint64 groupLocation = Encounter->Location();
                Encounter->SetLocation(kMentalHealthClinic);
                TJOVData one;
                one.SetUseEncounter(true);
                // Returns only when the editor has been cancelled, so the local data outlives it.
                // The location and patient are put back afterwards, because they are shared with
                // the openers that follow.
                EditEncounter(one, false);
                Encounter->SetLocation(groupLocation);
                Patient = group;
            },
            &VisitEveryPage),
        Shown<TfrmAbout>("TfrmAbout"),
        Shown<TfrmAddlSigners>("TfrmAddlSigners"),
        Shown<TfrmEncounter>("TfrmEncounter"),
        Shown<TfrmHFSearch>("TfrmHFSearch"),
        Shown<TfrmHelpViewer>("TfrmHelpViewer"),
        Modal<TfrmJOVLex>("TfrmJOVLex",
                          [](AccessWalk&, const TVisit&) {
                              QString code;
                              // The search dialog is cancelled by the Modal handler, so the code
                              // is not used. The date passed is the one the server's clock is set
                              // to.
                              PickLexiconCode(code, kLexDiagnosis, false, false, {}, {}, kToday);
                          }),
        Shown<TfrmJOVOther>("TfrmJOVOther"),
        Shown<TfrmJOVProvider>("TfrmJOVProvider",
                               [](TfrmJOVProvider& Dialog) {
                                   Dialog.lblMsg->setText(QStringLiteral("Is ZZDEMO,PROVIDER the primary provider?"));
                               }),
        Shown<TfrmNoteDelReason>("TfrmNoteDelReason"),
        Shown<TfrmQV_Wait>("TfrmQV_Wait"),
        Modal<TfrmReportBox>("TfrmReportBox",
                             [](AccessWalk&, const TVisit&) {
                                 // Makes and runs its own modal window, so the opener only has to
                                 // call it.
                                 ReportBox({QStringLiteral("Zzpatient,Alpha"), QStringLiteral("Zzpatient,Bravo")},
                                           QStringLiteral("Selected Patients"), true, true);
                             }),
        Shown<TfrmSignItem>("TfrmSignItem"),
        Shown<TfrmTimeout>("TfrmTimeout"),
        Shown<TfrmWordNotify>("TfrmWordNotify"),
        {"TfrmSpellCheck",
         [](AccessWalk&, const TVisit& Visit) {
             const std::unique_ptr<ITextChecker> checker = LoadTextChecker();
             TTextCheckRun run(*checker, QStringLiteral("Teh patient's mood was stabel today."), true);
             // Advanced before the window is made from the run. The window is freed before the run
             // and the checker it works with go out of scope.
             run.Next();
             auto* window = CreateForm<TfrmSpellCheck>(nullptr, run);
             window->show();
             Visit(*window);
             window->Free();
         }},
        {"TfrmRPCLog",
         [](AccessWalk&, const TVisit& Visit) {
             auto* window = CreateForm<TfrmRPCLog>(nullptr);
             window->show();
             Visit(*window);
             window->Free();
         }},
        Shown<TfrmVitalsDate>("TfrmVitalsDate"),
        Shown<TfrmDupPts>("TfrmDupPts"),
        // The date dialogs, made as their components' Execute makes them.
        Dialog<TQLfrmDtTm>("TQLfrmDtTm", [] { return std::make_unique<TQLfrmDtTm>(); }),
        Dialog<TQLfrmDateRange>("TQLfrmDateRange", [] { return std::make_unique<TQLfrmDateRange>(); }),
        Shown<TfrmDebug>("TfrmDebug"),
        // The crash logger's windows.
        Dialog<TAppExcept>("TAppExcept", [] {
            // Constructed directly with an empty callback, so its controls can be walked without
            // raising an exception.
            return std::make_unique<TAppExcept>(nullptr, QStringLiteral("Access violation"), true, QString(),
                                                std::function<void()>());
        }),
        Dialog<TDebugReportDialog>("TDebugReportDialog", [] { return std::make_unique<TDebugReportDialog>(); }),
        Dialog<TMessageDialog>("TMessageDialog", [] {
            return std::make_unique<TMessageDialog>(QStringLiteral("Save the note?"), QStringLiteral("Quorvel"),
                                                    TMsgDlgType::mtConfirmation, TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, std::nullopt, true);
        }),
        Dialog<TfrmSignon>("TfrmSignon", [] {
            return std::make_unique<TfrmSignon>(*SharedBroker(), SignonUi(), TSignonSetup{"127.0.0.1", {}, {}, "9200"});
        }),
        Dialog<TfrmSignonMsg>("TfrmSignonMsg",
                              [] { return std::make_unique<TfrmSignonMsg>(*SharedBroker(), QStringLiteral("127.0.0.1 9200")); }),
        Dialog<TfrmVCEdit>("TfrmVCEdit",
                           [] { return std::make_unique<TfrmVCEdit>(*SharedBroker(), SignonUi(), QStringLiteral("OLD")); }),
        Dialog<TSelDivForm>("TSelDivForm", [] {
            return std::make_unique<TSelDivForm>(QStringList{"500^ALPHA DIVISION^500^1", "501^BRAVO DIVISION^501"},
                                                 SignonUi());
        }),
        Dialog<TfrmSSHPrompt>("TfrmSSHPrompt", [] {
            return std::make_unique<TfrmSSHPrompt>(QStringLiteral("Tunnel"), QStringList{"Password:"}, true);
        }),
        Dialog<TfrmErrMsg>("TfrmErrMsg", [] { return std::make_unique<TfrmErrMsg>(); }),
        Dialog<TfrmSignonConfig>("TfrmSignonConfig", [] { return std::make_unique<TfrmSignonConfig>(nullptr); }),
        Dialog<TrpcConfig>("TrpcConfig", [] {
            return std::make_unique<TrpcConfig>(QStringList{"127.0.0.1;9200", "10.0.0.2;9201"});
        }),
        Dialog<TfrmAddServer>("TfrmAddServer", [] { return std::make_unique<TfrmAddServer>(); }),
        // The security-token sign-on's.
        Dialog<TKOFLoginForm>("TKOFLoginForm", [] { return std::make_unique<TKOFLoginForm>(); }),
        Dialog<TUnilogCertSelectForm>("TUnilogCertSelectForm",
                                      [] { return std::make_unique<TUnilogCertSelectForm>(QList<TUnilogIdentity>(2)); }),
    };
    return openers;
}

// A class of its own gives this mode its own suite setup and teardown, so the two modes never
// share a screen reader decision. The teardown is inherited from AccessWalk.
class AccessWalkWithPlugIn : public AccessWalk {
protected:
    static void SetUpTestSuite() { ServeScreenReader(true); }
};

class AccessWalkForced : public AccessWalk {
protected:
    static void SetUpTestSuite() { ServeScreenReader(false); }
};

TEST_F(AccessWalkWithPlugIn, EveryWindowIsNamedAndAnswered) {
    // Checked first, so that a setup that failed to bring the framework up is reported once and
    // not for every control.
    ASSERT_TRUE(ScreenReaderFrameworkActive());
    WalkEveryWindow();
}

TEST_F(AccessWalkForced, EveryWindowIsNamedForQtAlone) {
    ASSERT_TRUE(ScreenReaderActive());
    // Both conditions matter: a reader is taken to be present, yet the plug-in framework must stay
    // off. With no plug-in served, the walk stops at names and roles and sends no queries.
    ASSERT_FALSE(ScreenReaderFrameworkActive());
    WalkEveryWindow();
}

} // namespace
