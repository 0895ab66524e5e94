/*
 * Drives the accessibility router against the recording plug-in, so that the plug-in's journal
 * shows what the program does to a screen reader. The fixture puts the plug-in's folder in the
 * machine settings, fixes the answer to whether a reader runs and gathers the errors that reach
 * the application. What a test installs and answers must be in place before it first asks for the
 * reader or the framework, because that request decides whether the plug-in starts. The fixture
 * ends by finalizing the router, so the next test starts anew.
 */
#include "RecordingPlugIn.h"

#include "access/FormClassRegistry.h"
#include "access/KW508AccessibilityRouter.h"
#include "access/KW508ScreenReaderDLLLinker.h"
#include "access/ScreenReaderExceptions.h"
#include "access/ScreenReaderRecheck.h"
#include "access/ScriptListSettings.h"
#include "common/MessageBox.h"
#include "common/ScreenReader.h"
#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/Registry.h"

#include "support/QtPrinters.h"
#include "support/TempSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The program's form classes, as far as these tests know them.
const TFormClassRegistration TestDialogB(QStringLiteral("TfrmTestDialogB"), QString());
// Registered after TfrmTestDialogB, yet the pass is expected to send TfrmTestDialogA first, so the
// order the plug-in sees is not that of registration.
const TFormClassRegistration TestDialogA(QStringLiteral("TfrmTestDialogA"), QString());
const TFormClassRegistration TestPage(QStringLiteral("TfrmTestPage"), QString());

// A journal line of RegisterCustomBehavior; without After, the plug-in got none.
QString Behavior(int Type, const QString& Before, const std::optional<QString>& After) {
    // Type goes in first; the two texts then go in together, so a percent sign with a digit in
    // Before is not taken for the place of After.
    return QStringLiteral("RegisterCustomBehavior(%1,\"%2\",%3)")
        .arg(Type)
        .arg(Before, After ? u'"' + *After + u'"' : QStringLiteral("NULL"));
}

// The program as the plug-in sees it: installed in the shared folder named in the machine
// settings, a screen reader running, the application not yet initialised.
class ScreenReaderRouter : public ::testing::Test {
protected:
    ScreenReaderRouter() {
        RegWrite(TRegRoot::HKEY_LOCAL_MACHINE, SharedFilesKey, SharedFilesValue, shared.path());
        SetScreenReaderDecision(true);
        // The handler holds this, so the destructor has to take it away before the errors list is
        // gone.
        Application()->OnException = [this](QObject*, std::exception_ptr e) { errors.append(ExceptionMessage(e)); };
    }
    ~ScreenReaderRouter() override {
        // Comes first, while the journal, the folder and the error handler still exist: a running
        // plug-in is shut down and unloaded here and writes its last lines.
        FinalizeAccessibilityRouter();
        SetScreenReaderDecision(std::nullopt);
        SetScreenReaderRecheckProbe({});
        SetMessageDialogPresenter({});
        Application()->OnException = nullptr;
    }

    QString Install(TRecordingPlugIn::TVariant Variant = TRecordingPlugIn::Complete) {
        return TRecordingPlugIn::Install(shared.path(), QStringLiteral("kwtest.SR3"), Variant);
    }
    QStringList Behaviors() const { return plugIn.Calls("RegisterCustomBehavior"); }
    bool NullReader() { return dynamic_cast<TNullScreenReader*>(&ScreenReaderInstance()) != nullptr; }
    void Fire(KWHWND WindowHandle, int32_t DataRequest) {
        TRecordingPlugIn::Fire(ScreenReaderDLLPath(), WindowHandle, DataRequest);
    }

    TempSettings settings;
    QTemporaryDir shared;
    TRecordingPlugIn plugIn;
    QStringList errors;
};

struct TActivationCase {
    const char* Name;
    bool FindJaws;
    bool ReaderRuns;
    bool IsRunning;
    bool Initialize;
    bool Active;
    bool Rechecks;
};

void PrintTo(const TActivationCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

// Each case after the first denies one confirmation. A denial by FindJaws or by the process check
// may pass once a reader starts, so it leaves a timer; a refusal by IsRunning or Initialize leaves
// none.
const TActivationCase ActivationCases[] = {
    {"everything confirms", true, true, true, true, true, false},
    {"the plug-in does not confirm its reader", false, true, true, true, false, true},
    {"no screen-reader process runs", true, false, true, true, false, true},
    {"the plug-in does not run for 1.10", true, true, false, true, false, false},
    {"the plug-in does not start", true, true, true, false, false, false},
};

class Activation : public ScreenReaderRouter, public ::testing::WithParamInterface<TActivationCase> {};

} // namespace

TEST_P(Activation, NeedsEveryConfirmationAndLooksAgainOnlyForALateReader) {
    const TActivationCase& c = GetParam();
    Install();
    plugIn.SetFindJaws(c.FindJaws);
    SetScreenReaderDecision(c.ReaderRuns);
    plugIn.SetIsRunning(c.IsRunning);
    plugIn.SetInitialize(c.Initialize);

    // The first question settles the outcome, so every answer has to be set above; the three
    // checks after it read the state it left.
    EXPECT_EQ(ScreenReaderFrameworkActive(), c.Active) << c.Name;
    EXPECT_EQ(ScreenReaderDLLLoaded(), c.Active) << c.Name;
    EXPECT_EQ(NullReader(), !c.Active) << c.Name;
    EXPECT_EQ(ScreenReaderRecheckTimer() != nullptr, c.Rechecks) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Activation, ::testing::ValuesIn(ActivationCases));

TEST_F(ScreenReaderRouter, StartsThePlugInAfterLoadingItForEachCheckOnce) {
    Install();
    ASSERT_TRUE(ScreenReaderFrameworkActive());
    // Asking again must add nothing: the journal below holds just three loads, one for the search,
    // one for FindJaws and one for the run itself.
    ScreenReaderFrameworkActive();
    EXPECT_EQ(plugIn.Journal(), (QStringList{"load", "unload",              // the search
                                             "load", "FindJaws", "unload", // the reader confirmed
                                             "load", "IsRunning(1,10)", "Initialize"}));
    plugIn.ClearJournal();
    FinalizeAccessibilityRouter();
    EXPECT_EQ(plugIn.Journal(), (QStringList{"ShutDown", "unload"}));
}

TEST_F(ScreenReaderRouter, StartsThePlugInWithTheFlagsOfTheProgramsScriptListSection) {
    Install();
    QFile ini(QDir(shared.path()).filePath(ScriptListFileName));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The section carries the test program's name, and the two words around the bar become the two
    // flags: true|false gives 1 and 0.
    ini.write("[access_tests]\r\nSplashScreen=true|false\r\n");
    ini.close();
    ASSERT_TRUE(ScreenReaderFrameworkActive());
    EXPECT_EQ(plugIn.Calls("InitializeEx"),
              QStringList{QStringLiteral("InitializeEx(1,0,\"%1\")").arg(QCoreApplication::applicationFilePath())});
    EXPECT_TRUE(plugIn.Calls("Initialize").isEmpty());
}

TEST_F(ScreenReaderRouter, StartsThePlugInPlainlyWhenTheProgramsSectionIsBlank) {
    Install();
    QFile ini(QDir(shared.path()).filePath(ScriptListFileName));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[access_tests]\nSplashScreen=\n");
    ini.close();
    ASSERT_TRUE(ScreenReaderFrameworkActive());
    EXPECT_EQ(plugIn.Calls("Initialize"), QStringList{"Initialize"});
    EXPECT_TRUE(plugIn.Calls("InitializeEx").isEmpty());
}

TEST_F(ScreenReaderRouter, WithoutAPlugInEveryServiceDoesNothing) {
    TKW508ScreenReader& reader = ScreenReaderInstance();
    MarkFormClassNotDialog("TfrmTestPage");
    reader.RegisterCustomClassBehavior("TQLListBox", "ListBox");
    reader.Speak("Hello");
    RouterInitProc();

    EXPECT_FALSE(ScreenReaderFrameworkActive());
    EXPECT_TRUE(NullReader());
    // A late reader would be of no use without a plug-in, so no timer waits for one.
    EXPECT_EQ(ScreenReaderRecheckTimer(), nullptr);
    EXPECT_FALSE(ScreenReaderDLLLoaded());
    EXPECT_TRUE(plugIn.Journal().isEmpty());
}

TEST_F(ScreenReaderRouter, NeverStartsAPlugInThatLacksAFunctionTheProgramCalls) {
    Install(TRecordingPlugIn::WithoutConfigChangePending);
    EXPECT_FALSE(ScreenReaderFrameworkActive());
    EXPECT_TRUE(NullReader());
    // The one load is the search looking for the exports. It turns the file down, so neither
    // FindJaws nor IsRunning is reached.
    EXPECT_EQ(plugIn.Journal(), (QStringList{"load", "unload"}));
}

TEST_F(ScreenReaderRouter, NeverLoadsAPlugInOtherUsersMayWrite) {
    const QString path = Install();
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOther);
    EXPECT_FALSE(ScreenReaderFrameworkActive());
    EXPECT_TRUE(plugIn.Journal().isEmpty());
}

TEST_F(ScreenReaderRouter, BehaviorsRegisteredAtModuleStartReachThePlugInInOnePassAfterTheDialogFormsAndTheMarker) {
    Install();
    TKW508ScreenReader& reader = ScreenReaderInstance(); // as the first module that registers asks for it
    // Takes the class out of the dialog forms: it gets one line of type 3 instead of the lines of
    // types 2 and 5.
    MarkFormClassNotDialog("TfrmTestPage");
    reader.RegisterCustomClassBehavior("TQLListBox", "ListBox");
    // Class names are compared without regard to case, so this repeats the line above; the first
    // spelling is the one sent.
    reader.RegisterCustomClassBehavior("tqllistbox", "LISTBOX");
    EXPECT_TRUE(Behaviors().isEmpty()) << "nothing before the application is initialised";

    RouterInitProc();
    // Each dialog form and each registered class yields a line of type 2 and one of type 5. The
    // forms go first, the line with two empty texts marks their end, and the program's own
    // registrations follow in the order they were made.
    EXPECT_EQ(Behaviors(), (QStringList{
                               Behavior(2, "TfrmTestDialogA", "Dialog"),
                               Behavior(5, "TfrmTestDialogA", "Dialog"),
                               Behavior(2, "TfrmTestDialogB", "Dialog"),
                               Behavior(5, "TfrmTestDialogB", "Dialog"),
                               Behavior(8, "", ""),
                               Behavior(3, "TfrmTestPage", ""),
                               Behavior(2, "TQLListBox", "ListBox"),
                               Behavior(5, "TQLListBox", "ListBox"),
                           }));

    plugIn.ClearJournal();
    reader.RegisterCustomClassBehavior("TQLComboBox", "ComboBox");
    MarkFormClassNotDialog("TfrmTestFrame");
    reader.RegisterCustomClassBehavior("TQLLISTBOX", "listbox");
    EXPECT_EQ(Behaviors(), (QStringList{
                               Behavior(2, "TQLComboBox", "ComboBox"),
                               Behavior(5, "TQLComboBox", "ComboBox"),
                               Behavior(3, "TfrmTestFrame", std::nullopt),
                           }))
        << "afterwards each new behaviour goes at once, an empty text as none";
}

TEST_F(ScreenReaderRouter, AFirstRegistrationAfterStartUpRunsThePassAtOnce) {
    Install();
    RouterInitProc();
    ScreenReaderInstance().RegisterDictionaryChange("QV", "Quorvel");
    const QStringList sent = Behaviors();
    // No class is marked here, so all three forms count as dialogs: 3 times 2 lines, then the
    // marker and the dictionary change make 8.
    ASSERT_EQ(sent.size(), 8);
    EXPECT_EQ(sent.mid(6), (QStringList{Behavior(8, "", ""), Behavior(1, "QV", "Quorvel")}));
}

TEST_F(ScreenReaderRouter, RefusesTextsTooLongForThePlugIn) {
    Install();
    RouterInitProc();
    TKW508ScreenReader& reader = ScreenReaderInstance();
    const QString longest(255, u'x');
    reader.RegisterCustomClassBehavior(longest, "Role");
    EXPECT_TRUE(Behaviors().contains(Behavior(2, longest, "Role")));

    plugIn.ClearJournal();
    try {
        reader.RegisterCustomClassBehavior(longest + u'x', "Role");
        ADD_FAILURE() << "a class name of 256 characters was taken";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "RegisterCustomBehavior parameter can not be more than 255 characters long");
    }
    // "short1=" and the description may be 255 long together.
    reader.RegisterCustomKeyMapping("Ctrl+K", [] {}, QString(248, u's'), "Long");
    // With the 7 characters of "short2=", 249 more make 256, one too many.
    try {
        reader.RegisterCustomKeyMapping("Ctrl+L", [] {}, QString(249, u's'), "Long");
        ADD_FAILURE() << "a description too long was taken";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Key Mapping description for Ctrl+L exceeds 255 characters");
    }
    // The key line goes out before the description is checked, so Ctrl+L leaves its line and its
    // number 2 although the call throws.
    EXPECT_EQ(Behaviors(), (QStringList{Behavior(6, "Ctrl+K", "1"), Behavior(7, "short1", QString(248, u's')),
                                        Behavior(7, "long1", "Long"), Behavior(6, "Ctrl+L", "2")}));
}

TEST_F(ScreenReaderRouter, SpeaksEveryTextButAnEmptyOne) {
    Install();
    ScreenReaderInstance().Speak("Selected patients list is now empty");
    ScreenReaderInstance().Speak("");
    ScreenReaderInstance().Speak("Größe 5 €");
    EXPECT_EQ(plugIn.Calls("SpeakText"),
              (QStringList{"SpeakText(\"Selected patients list is now empty\")", "SpeakText(\"Größe 5 €\")"}));
}

namespace {

struct TAnswerers {
    void Caption(KWHWND, TComponentDataAnswer& Answer) {
        Answer.Caption = "OK";
        // Adds a bit and keeps those of the request: 0x3 becomes 0x1003, which the journal shows
        // as 4099.
        Answer.DataStatus |= 0x1000;
    }
    void Value(KWHWND WindowHandle, TComponentDataAnswer& Answer) {
        // Reads what Caption wrote, so it gives the expected text only when both handlers share
        // one answer and run in the order they were added.
        Answer.Value = Answer.Caption + " of window " + QString::number(WindowHandle);
    }
    void Failing(KWHWND, TComponentDataAnswer&) { std::rethrow_exception(FailWith()); }
    std::function<std::exception_ptr()> FailWith;
};

} // namespace

TEST_F(ScreenReaderRouter, AnswersADataRequestWithWhatTheHandlersFillInTurn) {
    Install();
    TAnswerers answerers;
    TKW508ScreenReader& reader = ScreenReaderInstance();
    reader.AddComponentDataNeededEventHandler(MethodOf<&TAnswerers::Caption>(&answerers));
    reader.AddComponentDataNeededEventHandler(MethodOf<&TAnswerers::Value>(&answerers));
    Fire(65537, 0x3);
    // MethodOf makes a new value here, so removal has to recognise a handler by its object and
    // method.
    reader.RemoveComponentDataNeededEventHandler(MethodOf<&TAnswerers::Caption>(&answerers));
    reader.RemoveComponentDataNeededEventHandler(MethodOf<&TAnswerers::Value>(&answerers));
    Fire(65537, 0x3);
    EXPECT_EQ(plugIn.Calls("ComponentData"),
              (QStringList{"ComponentData(65537,4099,\"OK\",\"OK of window 65537\",NULL,NULL,NULL,NULL,NULL)",
                           "ComponentData(65537,3,NULL,NULL,NULL,NULL,NULL,NULL,NULL)"}));
}

TEST_F(ScreenReaderRouter, RunsTheKeyMappingTheRequestNumbers) {
    Install();
    QStringList ran;
    ScreenReaderInstance().RegisterCustomKeyMapping("Ctrl+1", [&] { ran << "first"; }, "One", "The first");
    ScreenReaderInstance().RegisterCustomKeyMapping("Ctrl+2", [&] { ran << "second"; }, "Two", "The second");
    // The low bits carry the mapping's number, counted from 1: 2 runs the second one. Numbers 3
    // and 0 belong to no mapping and must run nothing.
    Fire(0, 0x100000 | 2);
    Fire(0, 0x100000 | 3);
    Fire(0, 0x100000);
    EXPECT_EQ(ran, QStringList{"second"});
    EXPECT_TRUE(plugIn.Calls("ComponentData").isEmpty());
}

TEST_F(ScreenReaderRouter, KeepsHandlerFailuresOnTheProgramsSide) {
    Install();
    TAnswerers answerers;
    ScreenReaderInstance().AddComponentDataNeededEventHandler(MethodOf<&TAnswerers::Failing>(&answerers));
    answerers.FailWith = [] { return std::make_exception_ptr(Exception("no data for this window")); };
    // The failure arises inside a callback made by the plug-in, and it has to be caught before it
    // would pass through the plug-in's frames.
    Fire(1, 0x3);
    EXPECT_TRUE(errors.isEmpty()) << "the framework's own failure is dropped";
    answerers.FailWith = [] { return std::make_exception_ptr(EConvertError("'x' is not a number")); };
    Fire(1, 0x3);
    EXPECT_EQ(errors, QStringList{"'x' is not a number"}) << "any other reaches the application";
    EXPECT_TRUE(plugIn.Calls("ComponentData").isEmpty());
}

TEST_F(ScreenReaderRouter, KeepsPlugInFailuresOnThePlugInsSide) {
    Install();
    plugIn.RaiseFrom("SpeakText");
    ScreenReaderInstance().Speak("Hello");
    EXPECT_EQ(errors, QStringList{"SpeakText failed"});
}

TEST_F(ScreenReaderRouter, APlugInThatFailsToStartLeavesTheFrameworkInactive) {
    Install();
    plugIn.RaiseFrom("Initialize");
    EXPECT_FALSE(ScreenReaderFrameworkActive());
    EXPECT_EQ(errors, QStringList{"The following error occured when trying to run SRInitialize from the Jaws "
                                  "framework. Error: Initialize failed"});
    const QStringList journal = plugIn.Journal();
    // Only the last three lines matter: a plug-in whose Initialize raised is still shut down
    // before it is unloaded.
    EXPECT_EQ(journal.mid(journal.size() - 3), (QStringList{"Initialize", "ShutDown", "unload"}));
}

TEST_F(ScreenReaderRouter, TellsTheUserToRestartOnceALateReaderRuns) {
    Install();
    SetScreenReaderDecision(false);
    ASSERT_FALSE(ScreenReaderFrameworkActive());
    QTimer* timer = ScreenReaderRecheckTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 30000);
    EXPECT_TRUE(timer->isActive());

    bool readerRuns = false;
    SetScreenReaderRecheckProbe([&] { return readerRuns; });
    QStringList shown;
    SetMessageDialogPresenter([&](TMessageDialog& dialog) {
        shown << dialog.windowTitle() << dialog.Message();
        return int(mrOk);
    });
    // Invoking the signal by name runs the check now rather than after 30 seconds; QTimer keeps
    // timeout private to itself, so it cannot be emitted directly.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(ScreenReaderRecheckTimer(), timer);

    readerRuns = true;
    plugIn.ClearJournal();
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(shown, (QStringList{"Accessibility Component Information", ScreenReaderRestartNotice("access_tests")}));
    // The notice comes once: the timer is gone with it.
    EXPECT_EQ(ScreenReaderRecheckTimer(), nullptr);
    // For the notice the plug-in is loaded just to confirm version 1.10; it is not started, so
    // Initialize is absent.
    EXPECT_EQ(plugIn.Journal(), (QStringList{"load", "IsRunning(1,10)", "unload"}));
    EXPECT_FALSE(ScreenReaderFrameworkActive()) << "the framework stays inactive for the run";
}

TEST(ScreenReaderRestartNotice, NamesTheProgramInItsThirdParagraphLine) {
    const QStringList lines = ScreenReaderRestartNotice("quorvel").split("\r\n");
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[3], QString());
    EXPECT_EQ(lines[6], "Please restart quorvel to take advantage of the enhanced");
}
