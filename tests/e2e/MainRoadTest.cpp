// The main road once, as a clinician walks it: the program in-process against halvod in its own
// process, through the program's own windows, from sign-on to exit; then what halvod stored.
#include "OwnProcessRuns.h"
#include "Road.h"
#include "RoadAnswers.h"
#include "SecretSearch.h"
#include "broker/FakeSignonUi.h"
#include "broker/SecureSwitches.h"
#include "broker/SignedOnBroker.h"
#include "support/QtPrinters.h"
#include "support/HalvodProcess.h"
#include "support/SeedVariant.h"
#include "support/StoredValue.h"
#include "support/TempSettings.h"

#include "app/ProgramMain.h"
#include "app/fQV_Encounter.h"
#include "app/fQV_GroupEncounter.h"
#include "app/fQV_MainFrame.h"
#include "app/fQV_PtSel.h"
#include "broker/wire/KOFCipher.h"
#include "common/MessageBox.h"
#include "controls/QLComboBox.h"
#include "net/AppTermination.h"
#include "data/oQV_PtData.h"
#include "net/QLNet.h"
#include "net/RPCLogStore.h"
#include "net/RPCLogWindow.h"
#include "net/SensitiveParams.h"
#include "net/SharedCalvane.h"
#include "net/frmRPCLog.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

const QString kShared = QStringLiteral("Group discussed coping skills.");
const QString kOwn = QStringLiteral("Bravo arrived late.");
const QString kMarker = QStringLiteral("QvMarker7Pw"); // the SSH password of the road's switches
const qint64 kLocation = 2001;

// One patient of the road: found by his last four, with the text typed for him alone ("" none).
struct TRoadPatient {
    QString Last4;
    qint64 DFN;
    QString Own;
};

// What a walk does besides the road's steps.
struct TRoadScript {
    std::vector<TRoadPatient> Patients{{kFirst, kFirstDFN, QString()}, {kSecond, kSecondDFN, kOwn}};
    QStringList Switches; // after the server's
    // The program may end before the encounter editor or the signature prompt is shown.
    bool MayEndEarly = false;
    // Just before "S&ave w/o Sign" is clicked.
    std::function<void()> BeforeSave;
    // After the save (Signed false) and after the signing (true), while the program still runs.
    std::function<void(TfrmQVEncounter& Notes, bool Signed)> AfterStep;
    // When the program is told to end, before it leaves its event loops.
    std::function<void()> OnTerminate;
};

// The road's steps on the shown main window; the windows they open are answered by the caller.
// A program that is ending takes no further step.
void WalkTheRoad(TfrmQVMainFrame& Main, const TRoadScript& Script) {
    QStringList last4s;
    for (const TRoadPatient& each : Script.Patients)
        last4s += each.Last4;
    TfrmQVEncounter* notes = &OpenGroupNotes(Main, QStringLiteral("ZZ GROUP"), kLocation, last4s);
    ASSERT_TRUE(notes->NotesCreated());

    notes->memCommNote->setFocus();
    notes->memCommNote->moveCursor(QTextCursor::End);
    QTest::keyClick(notes->memCommNote, Qt::Key_Return); // a line of its own after the boilerplate
    QTest::keyClicks(notes->memCommNote, kShared);
    for (int row = 0; row < notes->lstPatients->count(); ++row) {
        if (Script.Patients[row].Own.isEmpty())
            continue;
        ClickPatientRow(*notes, row);
        notes->memIndvNote->setFocus();
        QTest::keyClicks(notes->memIndvNote, Script.Patients[row].Own);
    }
    notes->actForAllPatients->trigger();

    notes->actNewEncounter->trigger();
    ASSERT_TRUE(notes->EncountersCreated());
    if (Script.BeforeSave)
        Script.BeforeSave();
    notes->actSaveNoSig->trigger();
    if (Script.AfterStep)
        Script.AfterStep(*notes, false);
    if (ApplicationTerminated())
        return;
    notes->actSignNote->trigger();
    if (Script.AfterStep)
        Script.AfterStep(*notes, true);
}

struct TMainRoad : TRoad {
    // The value of every code-carrying parameter as it went over the wire.
    QStringList SentSecrets;
};

// The sign-on's codes, and what the call log counts a code or token.
bool CarriesSecret(const QString& RPCName, int ParamNumber) {
    return (RPCName == QStringLiteral("ZEP AV CODE") && ParamNumber == 1) || IsSensitiveParam(RPCName, ParamNumber);
}

TMainRoad RunTheRoad(const HalvodProcess& Server, const TRoadScript& Script = {}) {
    FakeSignonUi signon;
    const DemoUser provider = DemoSeedUser(QStringLiteral("ZZDEMO,PROVIDER"));
    signon.Typed = {{provider.AccessCode, provider.VerifyCode}};
    TMainRoad road;
    SetTerminateProc([&Script] {
        if (Script.OnTerminate)
            Script.OnTerminate();
        QCoreApplication::exit();
    });
    SetMessageDialogPresenter([&road](TMessageDialog& Dialog) {
        road.Boxes += Dialog.windowTitle() + QStringLiteral(": ") + Dialog.Message();
        return static_cast<int>(Dialog.windowTitle() == QStringLiteral("Closing Quorvel") ? mrYes : mrOk);
    });
    SetBrokerMessageProc([&road](const QString& Text, const QString& Caption) { road.Boxes += Caption + ": " + Text; });
    // The program's broker, made first so that what it sends can be watched.
    CreateBrokerIfNeeded();
    SharedBroker()->OnRPCCall = [&road](TCalvane& Broker) {
        for (int i = 0; i < Broker.Param().Count(); ++i)
            if (CarriesSecret(Broker.RemoteProcedure(), i + 1))
                road.SentSecrets += Broker.Param()[i].Value();
    };
    TRoadAnswers answers;
    if (Script.MayEndEarly)
        answers.AllowUnused();
    TWindowsShown windows({QStringLiteral("TfrmEncounterFrame"), QStringLiteral("TfrmSignItem")});
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&watch, &windows, &Script] {
        auto* main = qobject_cast<TfrmQVMainFrame*>(MainForm());
        if (!main || !main->isVisible())
            return;
        watch.stop();
        windows.Shown.clear(); // the splash belongs to the start
        WalkTheRoad(*main, Script);
        if (!ApplicationTerminated())
            main->acExitQV->trigger();
    });
    watch.start(10);
    road.Status = ProgramMain(QStringList{QStringLiteral("S=127.0.0.1"), QStringLiteral("P=%1").arg(Server.Port())} +
                              Script.Switches);
    SetBrokerMessageProc({});
    SetMessageDialogPresenter({});
    SetTerminateProc({});
    road.Windows = windows.Shown;
    return road;
}

// The local application-data folder, a fresh temporary one for the life of the object.
class TLocalDataFolder {
public:
    TLocalDataFolder() : FPrevious(qgetenv("XDG_DATA_HOME")) { qputenv("XDG_DATA_HOME", FDir.path().toUtf8()); }
    ~TLocalDataFolder() {
        if (FPrevious.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", FPrevious);
    }
    QString Path() const { return FDir.path(); }

private:
    QByteArray FPrevious;
    QTemporaryDir FDir;
};

// Every file the road left (settings, local application data, halvod's database and its
// journals), every call-log entry, and every row and record of the call-log window.
void SearchWhatTheRoadLeft(TSecretSearch& Search, const TempSettings& Settings, const TLocalDataFolder& LocalData,
                           const HalvodProcess& Server) {
    Search.SearchFolder(Settings.Path());
    Search.SearchFolder(LocalData.Path());
    const QFileInfo database(Server.DatabasePath());
    for (const QFileInfo& file : database.dir().entryInfoList({database.fileName() + u'*'}, QDir::Files))
        Search.SearchFile(file.filePath());
    for (int i = 0; i < RPCLogCount(); ++i) {
        TStringList entry;
        LoadRPCLogEntry(entry, i);
        Search.SearchText(QStringLiteral("call-log entry %1").arg(i), entry.ToQStringList().join(u'\n'));
    }
    EnsureRPCLog();
    TfrmRPCLog& window = *RPCLogWindow();
    window.show(); // its record pane shows what a reader sees
    auto& rows = *window.findChild<QTreeWidget*>(QStringLiteral("lvRPCs"));
    const auto& record = *window.findChild<QTextEdit*>(QStringLiteral("reRecord"));
    for (int row = 0; row < rows.topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = rows.topLevelItem(row);
        rows.setCurrentItem(item);
        QStringList cells;
        for (int column = 0; column < rows.columnCount(); ++column)
            cells += item->text(column);
        Search.SearchText(QStringLiteral("call-log window row %1").arg(row),
                          cells.join(u'\t') + u'\n' + record.toPlainText());
    }
    window.Free();
}

// The demo provider's default note title, and the boilerplate a note of it starts with.
qint64 DefaultTitle(const QJsonObject& Demo) {
    return Demo["users"].toArray()[0].toObject()["clinical"].toObject()["defaultNoteTitle"].toInteger();
}

QStringList DefaultBoilerplate(const QJsonObject& Demo) {
    QStringList boilerplate;
    for (const QJsonValue& t : Demo["clinical"].toObject()["noteTitles"].toArray())
        if (t.toObject()["ien"].toInteger() == DefaultTitle(Demo))
            for (const QJsonValue& line : t.toObject()["boilerplate"].toArray())
                boilerplate += line.toString();
    return boilerplate;
}

// The current test once more in a process of its own, started with these switches.
void ExpectPassedInItsOwnProcess(const QStringList& Switches, const QMap<QString, QString>& Environment = {}) {
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromLatin1(test.test_suite_name()) + u'.' + QString::fromLatin1(test.name());
    const std::vector<TOwnProcessResult> results = RunInOwnProcesses({{name, name, Switches, Environment}}, 1, 300);
    EXPECT_TRUE(results[0].Passed) << results[0].Output.toStdString();
}

QStringList NoteText(const HalvodProcess& Server, qint64 Note) {
    QStringList lines;
    for (int line = 1;; ++line) {
        const QVariant text = StoredValue(Server, "SELECT text FROM document_lines WHERE ien = ? AND line = ?", {Note, line});
        if (text.isNull())
            return lines;
        lines += text.toString();
    }
}

TEST(MainRoad, FromSignOnToExitTwoSignedNotesWithTheirEncounters) {
    const QString passwordSwitch = QStringLiteral("SSHPW=") + kMarker;
    // The program reads that switch from its own command line, as a user starts it.
    if (!CommandLineSwitches().contains(passwordSwitch))
        return ExpectPassedInItsOwnProcess({passwordSwitch});
    TempSettings settings;
    TLocalDataFolder localData;
    SeedVariant seed(DEMO_SEED_PATH, [](QJsonObject& Seed) { RoadSeed(Seed, kLocation); });
    HalvodProcess server({"--testing", "--seed", seed.Path()});
    SetRPCLogCapacity(1000); // the call log's largest
    TRoadScript script;
    script.Switches = {passwordSwitch};
    const TMainRoad road = RunTheRoad(server, script);

    EXPECT_EQ(road.Status, 0);
    EXPECT_EQ(road.Windows, (QStringList{"TfrmEncounterFrame", "TfrmSignItem"}));
    ASSERT_EQ(road.Boxes.size(), 4) << road.Boxes.join('\n').toStdString();
    EXPECT_TRUE(road.Boxes[0].startsWith("Warning: The SSHPW= switch")) << road.Boxes[0].toStdString();
    EXPECT_EQ(road.Boxes[1], "Quorvel: Note(s) saved without signature\r\nNo errors encountered.");
    EXPECT_TRUE(road.Boxes[2].startsWith("Quorvel: Note ")) << road.Boxes[2].toStdString();
    EXPECT_EQ(road.Boxes[3], "Closing Quorvel: Do you want to close the \"Quorvel Group Encounter Notes\" application?");

    const QJsonObject demo = DemoSeed();
    const qint64 title = DefaultTitle(demo);
    const QStringList boilerplate = DefaultBoilerplate(demo);

    for (const qint64 dfn : {kFirstDFN, kSecondDFN}) {
        SCOPED_TRACE(dfn);
        EXPECT_EQ(StoredValue(server, "SELECT count(*) FROM documents WHERE dfn = ?", {dfn}).toInt(), 1);
        const qint64 note = StoredValue(server, "SELECT ien FROM documents WHERE dfn = ?", {dfn}).toLongLong();
        const auto column = [&](const char* Name) {
            return StoredValue(server, QStringLiteral("SELECT %1 FROM documents WHERE ien = ?").arg(Name), {note});
        };
        EXPECT_EQ(column("title").toLongLong(), title);
        EXPECT_EQ(column("status").toString(), "COMPLETED");
        EXPECT_EQ(column("author").toLongLong(), kUser);
        EXPECT_EQ(column("signed_by").toLongLong(), kUser);
        EXPECT_GT(column("signed_at").toLongLong(), 0);
        EXPECT_EQ(StoredValue(server, "SELECT count(*) FROM document_locks WHERE ien = ?", {note}).toInt(), 0);
        QStringList text = boilerplate;
        text += kShared;
        if (dfn == kSecondDFN)
            text += kOwn;
        EXPECT_EQ(NoteText(server, note), text);

        EXPECT_EQ(StoredValue(server, "SELECT count(*) FROM visits WHERE dfn = ?", {dfn}).toInt(), 1);
        const qint64 visit = StoredValue(server, "SELECT ien FROM visits WHERE dfn = ?", {dfn}).toLongLong();
        EXPECT_EQ(column("visit").toString(),
                  StoredValue(server, "SELECT location || ';' || visit_date || ';' || category FROM visits WHERE ien = ?",
                              {visit})
                      .toString());
        EXPECT_EQ(StoredValue(server, "SELECT location FROM visits WHERE ien = ?", {visit}).toLongLong(), kLocation);
        const QString firstVisitType = demo["encounter"].toObject()["locations"].toArray()[0].toObject()["forms"]
                                           .toObject()["VISIT"].toArray()[1].toString().section('^', 0, 0);
        EXPECT_EQ(StoredValue(server, "SELECT group_concat(code) FROM visit_items WHERE visit = ? AND kind = 'CPT'",
                              {visit})
                      .toString(),
                  firstVisitType);
        EXPECT_EQ(StoredValue(server, "SELECT group_concat(provider) FROM visit_providers WHERE visit = ? AND is_primary = 1",
                              {visit})
                      .toLongLong(),
                  kUser);
    }

    int validations = 0;
    for (int i = 0; i < RPCLogCount(); ++i) {
        TStringList entry;
        LoadRPCLogEntry(entry, i);
        if (entry.Count() > 0 && entry[0] == QStringLiteral("QLWU VALIDSIG"))
            ++validations;
        for (const QString& line : entry.ToQStringList()) {
            EXPECT_FALSE(line.contains(kSignatureCode)) << line.toStdString();
            EXPECT_NE(Decrypt(line.section(u'\t', -1)), kSignatureCode) << line.toStdString();
        }
    }
    EXPECT_EQ(validations, 1);

    // No secret in anything the road left: the codes plain and as sent, and the switch's password.
    const DemoUser provider = DemoSeedUser(QStringLiteral("ZZDEMO,PROVIDER"));
    // The sign-on's codes, the signature's check and the signing of each of the two notes.
    ASSERT_EQ(road.SentSecrets.size(), 4);
    const QStringList secrets =
        QStringList{provider.AccessCode, provider.VerifyCode, kSignatureCode, kMarker} + road.SentSecrets;
    TSecretSearch search(secrets);
    SearchWhatTheRoadLeft(search, settings, localData, server);
    EXPECT_EQ(search.Found(), QStringList());
    EXPECT_GT(search.Read(), RPCLogCount());
    // The search reads what is there: a code planted in a scratch file is found.
    QFile scratch(QDir(localData.Path()).filePath(QStringLiteral("scratch.txt")));
    ASSERT_TRUE(scratch.open(QIODevice::WriteOnly));
    scratch.write("left behind: " + road.SentSecrets.last().toLatin1());
    scratch.close();
    TSecretSearch planted(secrets);
    SearchWhatTheRoadLeft(planted, settings, localData, server);
    EXPECT_EQ(planted.Found(), QStringList{scratch.fileName() + QStringLiteral(": ") + road.SentSecrets.last()});

    const auto witness = SignedOnBroker(server.Port(), DemoSeedUser(QStringLiteral("ZZDEMO,PROVIDER")).Codes());
    EXPECT_EQ(CallOn(*witness, QStringLiteral("XTEST GOODBYES")), QStringLiteral("1"));
}

} // namespace

namespace {

// The cut save's group: three patients, each with text of his own besides the shared text.
const QString kThird = QStringLiteral("Z1003");
const qint64 kThirdDFN = 100003;
const QString kLostConnection =
    QStringLiteral("Server Error: Application must shutdown due to lost Halvo Connection.");

TRoadScript CutRoadScript() {
    TRoadScript script;
    script.Patients = {{kFirst, kFirstDFN, QStringLiteral("Alpha spoke first.")},
                       {kSecond, kSecondDFN, QStringLiteral("Alfa arrived late.")},
                       {kThird, kThirdDFN, QStringLiteral("Bravo left early.")}};
    return script;
}

// The names of the calls halvod handled since the last ask, keep-alives left out as the cut
// leaves them out.
QStringList CallsSinceLastAsk() {
    TStringList times;
    RemoteCallList(&times, QStringLiteral("XTEST TIMES"), {});
    QStringList calls;
    for (const QString& line : times.ToQStringList())
        if (const QString name = line.section(u'^', 0, 0); name != QStringLiteral("KOF IM HERE"))
            calls += name;
    return calls;
}

// What the page shows of one patient, read from his row as a user would read it.
struct TShownPatient {
    qint64 DFN = 0;
    QString Name;
    int SignStatus = 0;
    QString Label;
    QString Shared;
    QString Own;
};

std::vector<TShownPatient> ShownPatients(TfrmQVEncounter& Notes, const TRoadScript& Script) {
    std::vector<TShownPatient> shown;
    for (int row = 0; row < Notes.lstPatients->count(); ++row) {
        QListWidgetItem* item = Notes.lstPatients->item(row);
        QTest::mouseClick(Notes.lstPatients->viewport(), Qt::LeftButton, {},
                          Notes.lstPatients->visualItemRect(item).center());
        const qint64 dfn = Script.Patients[row].DFN;
        const TPatientData* data = FindPatientData(QString::number(dfn));
        if (!data) {
            ADD_FAILURE() << "no data for the patient of row " << row;
            continue;
        }
        shown.push_back({dfn, data->Patient().Name(), data->PtNote.SignStatus, Notes.lblBaseNoteInfo->text(),
                         Notes.memCommNote->toPlainText(), Notes.memIndvNote->toPlainText()});
    }
    return shown;
}

// The cut of one run: call N of the save and the signing, the way it is cut, and how many of
// the calls belong to the save.
struct TCut {
    int N = 0;
    QString Kind;
    int SaveCalls = 0;
};

// The text a patient's note holds once saved: the title's boilerplate, the shared line, his own.
QStringList TypedText(const TRoadPatient& Patient) {
    return DefaultBoilerplate(DemoSeed()) + QStringList{kShared, Patient.Own};
}

// A clean run counts the calls of the save and of the signing; Path receives the number of the
// save's calls, then one procedure name a line.
void CountTheCalls(const QString& Path) {
    TempSettings settings;
    SeedVariant seed(DEMO_SEED_PATH, [](QJsonObject& Seed) { RoadSeed(Seed, kLocation); });
    HalvodProcess server({"--testing", "--seed", seed.Path()});
    TRoadScript script = CutRoadScript();
    QStringList save, sign;
    script.BeforeSave = [] { CallsSinceLastAsk(); };
    script.AfterStep = [&](TfrmQVEncounter& Notes, bool Signed) {
        (Signed ? sign : save) = CallsSinceLastAsk();
        if (Signed) {
            EXPECT_TRUE(Notes.NotesSigned());
        }
    };
    const TMainRoad road = RunTheRoad(server, script);
    EXPECT_EQ(road.Status, 0);
    for (const TRoadPatient& patient : script.Patients) {
        const qint64 note = StoredValue(server, "SELECT ien FROM documents WHERE dfn = ?", {patient.DFN}).toLongLong();
        EXPECT_EQ(StoredValue(server, "SELECT status FROM documents WHERE ien = ?", {note}).toString(), "COMPLETED");
        EXPECT_EQ(NoteText(server, note), TypedText(patient));
    }
    ASSERT_FALSE(save.isEmpty());
    ASSERT_FALSE(sign.isEmpty());
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((QStringList{QString::number(save.size())} + save + sign).join(u'\n').toUtf8());
}

// One run with call N cut: what must hold whatever call it was.
void CutOneCall(const TCut& Cut) {
    TempSettings settings;
    SeedVariant seed(DEMO_SEED_PATH, [](QJsonObject& Seed) { RoadSeed(Seed, kLocation); });
    HalvodProcess server({"--testing", "--seed", seed.Path()});
    const TRoadScript base = CutRoadScript();
    TRoadScript script = base;
    script.MayEndEarly = true;
    int terminations = 0;
    std::vector<TShownPatient> shown;
    QStringList memosAtTheEnd;
    script.BeforeSave = [&Cut] {
        ASSERT_EQ(RemoteCallText(QStringLiteral("XTEST FAULT AT"), {QString::number(Cut.N), Cut.Kind}), "1");
    };
    script.OnTerminate = [&] {
        ++terminations;
        if (auto* main = qobject_cast<TfrmQVMainFrame*>(MainForm()); main && main->GroupNotePage())
            memosAtTheEnd = {main->GroupNotePage()->memCommNote->toPlainText(),
                             main->GroupNotePage()->memIndvNote->toPlainText()};
    };
    script.AfterStep = [&](TfrmQVEncounter& Notes, bool Signed) {
        if (Signed || ApplicationTerminated())
            shown = ShownPatients(Notes, base);
    };
    const TMainRoad road = RunTheRoad(server, script);

    EXPECT_EQ(road.Boxes.count(kLostConnection), 1) << road.Boxes.join('\n').toStdString();
    EXPECT_EQ(terminations, 1);
    ASSERT_EQ(shown.size(), base.Patients.size());
    ASSERT_EQ(memosAtTheEnd.size(), 2);
    EXPECT_TRUE(memosAtTheEnd[0].contains(kShared)) << memosAtTheEnd[0].toStdString();
    QStringList ownTexts{QString()};
    for (const TRoadPatient& patient : base.Patients)
        ownTexts += patient.Own;
    EXPECT_TRUE(ownTexts.contains(memosAtTheEnd[1])) << memosAtTheEnd[1].toStdString();

    // The summaries the save or the signing showed once the connection was gone.
    const qsizetype lost = road.Boxes.indexOf(kLostConnection);
    QStringList summaries;
    for (const QString& box : road.Boxes.mid(lost + 1))
        for (const char* caption : {"Quorvel: ", "Saving Note: ", "Signing preparation errors: "})
            if (box.startsWith(QLatin1String(caption)))
                summaries += box;
    const QString summary = summaries.join(u'\n');
    const bool inTheSave = Cut.N <= Cut.SaveCalls;
    int storedButShownFailed = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        const TShownPatient& patient = shown[i];
        SCOPED_TRACE(patient.Name.toStdString());
        EXPECT_TRUE(patient.Shared.contains(kShared)) << patient.Shared.toStdString();
        EXPECT_EQ(patient.Own, base.Patients[i].Own);

        const qint64 note = StoredValue(server, "SELECT ien FROM documents WHERE dfn = ?", {patient.DFN}).toLongLong();
        const bool saved = NoteText(server, note) == TypedText(base.Patients[i]);
        const bool isSigned =
            StoredValue(server, "SELECT status FROM documents WHERE ien = ?", {note}).toString() == "COMPLETED";
        const bool shownSigned = patient.SignStatus == 3 || patient.Label.endsWith(QStringLiteral("  Signed")) ||
                                 summary.contains(QStringLiteral("was signed. (") + patient.Name + u')');
        const bool shownSaved = shownSigned || patient.SignStatus == 5 || patient.Label.endsWith(QStringLiteral("  Saved"));
        EXPECT_TRUE(!shownSigned || (isSigned && saved)) << patient.Label.toStdString() << '\n' << summary.toStdString();
        EXPECT_TRUE(!shownSaved || saved) << patient.Label.toStdString() << '\n' << summary.toStdString();
        // A note the save stored before the signing is no stored note shown as failed when the
        // signing's own save of it is cut.
        if ((isSigned && patient.SignStatus != 3) ||
            (inTheSave && saved && (patient.SignStatus == 0 || patient.SignStatus == 6)))
            ++storedButShownFailed;
        if (!summaries.isEmpty() && !(inTheSave ? saved : isSigned)) {
            EXPECT_TRUE(summary.contains(patient.Name)) << road.Boxes.join(u'\n').toStdString();
        }
    }
    EXPECT_LE(storedButShownFailed, Cut.Kind == QStringLiteral("LOST") ? 1 : 0);
}

std::optional<TCut> CutOfThisRun() {
    const QStringList spec = qEnvironmentVariable("QUORVEL_CUT").split(u' ');
    if (spec.size() != 3)
        return std::nullopt;
    return TCut{spec[0].toInt(), spec[1], spec[2].toInt()};
}

constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
    __has_feature(address_sanitizer);
#else
    false;
#endif

} // namespace

// A run of the walk below, in a process of its own: the clean run that counts, or one cut.
TEST(CutSave, OneRun) {
    if (const QString count = qEnvironmentVariable("QUORVEL_CUT_COUNT"); !count.isEmpty())
        return CountTheCalls(count);
    const std::optional<TCut> cut = CutOfThisRun();
    if (!cut)
        GTEST_SKIP() << "run by CutSave.EveryCallOfSaveAndSignDroppedAndLost";
    CutOneCall(*cut);
}

// The group save cut at every call of "S&ave w/o Sign" and "Si&gn Note...", each cut against a
// fresh halvod, both ways: dropped before the call is handled, lost after. Under the sanitizers
// every third call.
TEST(CutSave, EveryCallOfSaveAndSignDroppedAndLost) {
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("calls"));
    const auto counted =
        RunInOwnProcesses({{"the clean run", "CutSave.OneRun", {}, {{"QUORVEL_CUT_COUNT", list}}}}, 1, 300);
    ASSERT_TRUE(counted[0].Passed) << counted[0].Output.toStdString();
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    const int saveCalls = lines[0].toInt();
    const QStringList calls = lines.mid(1);
    ASSERT_GT(saveCalls, 0);
    ASSERT_GT(calls.size(), saveCalls);

    std::vector<TOwnProcessRun> runs;
    for (int n = 1; n <= calls.size(); n += kSanitized ? 3 : 1)
        for (const QString& kind : {QStringLiteral("DROP"), QStringLiteral("LOST")})
            runs.push_back({QStringLiteral("%1 %2 (%3)").arg(kind).arg(n).arg(calls[n - 1]), "CutSave.OneRun", {},
                            {{"QUORVEL_CUT", QStringLiteral("%1 %2 %3").arg(n).arg(kind).arg(saveCalls)}}});
    const int parallel = std::clamp(QThread::idealThreadCount(), 1, 3);
    for (const TOwnProcessResult& result : RunInOwnProcesses(runs, parallel, 300))
        EXPECT_TRUE(result.Passed) << result.Name.toStdString() << '\n' << result.Output.toStdString();
}
