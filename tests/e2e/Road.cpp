/*
 * Drives the whole program from a test: the seed functions prepare the data, RunTheProgram starts
 * ProgramMain and hands the shown main window to a walk, and the page helpers do there what a user
 * would. Everything runs on one thread, so the walk is called from a timer inside the program's
 * own event loop. Message boxes and shown windows are recorded on the way and returned as a TRoad.
 * Reply and CallOn query a broker directly, apart from the user interface.
 */
#include "Road.h"

#include "broker/FakeSignonUi.h"
#include "broker/SignedOnBroker.h"

#include "app/ProgramMain.h"
#include "app/fQV_Encounter.h"
#include "app/fQV_GroupEncounter.h"
#include "app/fQV_MainFrame.h"
#include "app/fQV_PtSel.h"
#include "common/MessageBox.h"
#include "controls/QLComboBox.h"
#include "net/AppTermination.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

// Returns a copy of the first match, so a change reaches the array only when the caller stores the
// object back at At. A missing key reads as 0 and would match a Value of 0.
QJsonObject EditedEntry(const QJsonArray& Entries, const QString& Key, qint64 Value, int& At) {
    for (At = 0; At < Entries.size(); ++At)
        if (Entries[At].toObject()[Key].toInteger() == Value)
            return Entries[At].toObject();
    throw std::runtime_error("the demo seed lacks an entry the road needs");
}

// Qt's JSON values are copied on reading, so each edited level is written back from the inside
// out: entry, array, section, Seed. Leaving out one of these steps would lose the edit silently.
void RoadSeed(QJsonObject& Seed, qint64 Location) {
    QJsonObject clinical = Seed[QStringLiteral("clinical")].toObject();
    QJsonArray patients = clinical[QStringLiteral("patients")].toArray();
    int at = 0;
    QJsonObject alfa = EditedEntry(patients, QStringLiteral("dfn"), kSecondDFN, at);
    // Ends in 1002, the digits of kSecond, so that typing kSecond finds this patient.
    alfa[QStringLiteral("ssn")] = QStringLiteral("666021002");
    patients[at] = alfa;
    clinical[QStringLiteral("patients")] = patients;
    QJsonArray consults;
    for (const QJsonValue& consult : clinical[QStringLiteral("consults")].toArray())
        if (consult.toObject()[QStringLiteral("dfn")].toInteger() != kFirstDFN)
            consults.append(consult);
    clinical[QStringLiteral("consults")] = consults;
    Seed[QStringLiteral("clinical")] = clinical;

    QJsonArray parameters = Seed[QStringLiteral("parameters")].toArray();
    for (int i = 0; i < parameters.size(); ++i) {
        QJsonObject parameter = parameters[i].toObject();
        if (parameter[QStringLiteral("name")].toString() == QStringLiteral("QLWQL VERIFY NOTE TITLE")) {
            parameter[QStringLiteral("value")] = QStringLiteral("0");
            parameters[i] = parameter;
        }
    }
    Seed[QStringLiteral("parameters")] = parameters;

    QJsonObject encounter = Seed[QStringLiteral("encounter")].toObject();
    QJsonArray locations = encounter[QStringLiteral("locations")].toArray();
    QJsonObject location = EditedEntry(locations, QStringLiteral("location"), Location, at);
    location[QStringLiteral("askLevel")] = 6;
    location[QStringLiteral("defaultProvider")] = kUser;
    locations[at] = location;
    encounter[QStringLiteral("locations")] = locations;
    Seed[QStringLiteral("encounter")] = encounter;
}

// A file that can't be opened marks the test as failed but doesn't stop it: the result is then an
// empty object, on which RoadSeed throws.
QJsonObject DemoSeed() {
    QFile file(QStringLiteral(DEMO_SEED_PATH));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The filter sits on the application object to see the events of all its widgets, so the
// application must exist before this is constructed.
TWindowsShown::TWindowsShown(QStringList Expected) : FExpected(std::move(Expected)) {
    qApp->installEventFilter(this);
}

TWindowsShown::~TWindowsShown() {
    qApp->removeEventFilter(this);
}

bool TWindowsShown::eventFilter(QObject* Watched, QEvent* Event) {
    auto* widget = qobject_cast<QWidget*>(Watched);
    // Child widgets get Show events too, and the type check below drops popups and tooltips, so
    // only dialogs and plain windows are recorded. Every path returns false: the filter watches
    // and never holds an event back.
    if (Event->type() != QEvent::Show || !widget || !widget->isWindow() || widget == MainForm())
        return false;
    const Qt::WindowType type = widget->windowType();
    if (type != Qt::Dialog && type != Qt::Window)
        return false;
    const QString name = QString::fromLatin1(widget->metaObject()->className());
    Shown += name;
    // The cancel waits for the next turn of the event loop, as the window is still in the middle
    // of being shown here. With form as the timer's context, the call is dropped if the form is
    // destroyed first.
    if (auto* form = qobject_cast<TfrmBase508Form*>(widget); form && !FExpected.contains(name))
        QTimer::singleShot(0, form, [form] { form->SetModalResult(mrCancel); });
    return false;
}

TfrmQVEncounter& OpenGroupNotePage(TfrmQVMainFrame& Main, const QString& LocationStart, qint64 Location,
                                   const QStringList& Last4s) {
    // The offscreen platform need not pass the activation on by itself (the splash was active
    // last): the road takes it, as a user's click would.
    QApplication::setActiveWindow(&Main);
    EXPECT_TRUE(Main.isActiveWindow());
    TfrmQVPtSel& selection = *Main.SelectionPage();
    QLineEdit& patient = selection.cboPatient->EditBox();
    for (const QString& last4 : Last4s) {
        patient.clear();
        QTest::keyClicks(&patient, last4);
        // Fires the pending key pause at once instead of waiting it out, so the typed text is
        // handled before Return is pressed.
        if (selection.cboPatient->KeyPauseTimer().isActive())
            QMetaObject::invokeMethod(&selection.cboPatient->KeyPauseTimer(), "timeout");
        QTest::keyClick(&patient, Qt::Key_Return);
    }
    TfrmQV_GroupEncounter& visit = *selection.GroupEncounter();
    // The list is loaded from LocationStart first, so that Location is there to be selected.
    visit.cboNewVisit->InitLongList(LocationStart);
    visit.cboNewVisit->SelectByIEN(Location);
    EXPECT_TRUE(Main.acNoteCreate->isEnabled());
    Main.acNoteCreate->trigger();

    TfrmQVEncounter* notes = Main.GroupNotePage();
    // Throws where the checks above only record a failure, because a reference can't be returned
    // without a page.
    if (!notes || Main.CurrentPage() != notes)
        throw std::runtime_error("the group note page did not open");
    EXPECT_EQ(notes->lstPatients->count(), Last4s.size());
    return *notes;
}

TfrmQVEncounter& OpenGroupNotes(TfrmQVMainFrame& Main, const QString& LocationStart, qint64 Location,
                                const QStringList& Last4s) {
    TfrmQVEncounter& notes = OpenGroupNotePage(Main, LocationStart, Location, Last4s);
    notes.actNewNote->trigger();
    EXPECT_TRUE(notes.NotesCreated());
    return notes;
}

// Item views take mouse events on their viewport, and visualItemRect gives its coordinates. Row
// must be an existing row that is scrolled into view.
void ClickPatientRow(TfrmQVEncounter& Page, int Row) {
    QListWidget& patients = *Page.lstPatients;
    QTest::mouseClick(patients.viewport(), Qt::LeftButton, {}, patients.visualItemRect(patients.item(Row)).center());
}

// ProgramMain returns only when the program ends, so the answers, the window filter and the timer
// that starts the walk are all in place before it is called.
TRoad RunTheProgram(const HalvodProcess& Server, const std::function<void(TfrmQVMainFrame&)>& Walk,
                    const std::map<QString, int>& Answers, const QStringList& Expected) {
    FakeSignonUi signon;
    const DemoUser provider = DemoSeedUser(QStringLiteral("ZZDEMO,PROVIDER"));
    signon.Typed = {{provider.AccessCode, provider.VerifyCode}};
    TRoad road;
    // Termination leaves the event loop, which lets ProgramMain return to the test.
    SetTerminateProc([] { QCoreApplication::exit(); });
    SetMessageDialogPresenter([&road, &Answers](TMessageDialog& Dialog) {
        road.Boxes += Dialog.windowTitle() + QStringLiteral(": ") + Dialog.Message();
        const auto answer = Answers.find(Dialog.windowTitle());
        return answer == Answers.end() ? static_cast<int>(mrOk) : answer->second;
    });
    TWindowsShown windows(Expected);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&watch, &windows, &Walk] {
        auto* main = qobject_cast<TfrmQVMainFrame*>(MainForm());
        // The main form may not exist yet or may still be hidden; the timer looks again 10 ms
        // later.
        if (!main || !main->isVisible())
            return;
        // Stopped before the walk, since a modal window opened in it runs an event loop of its
        // own, where another timeout would start a second walk.
        watch.stop();
        windows.Shown.clear(); // the splash belongs to the start
        // An exception must not travel through Qt's event loop, so it ends here as a test failure.
        try {
            Walk(*main);
        } catch (const std::exception& E) {
            ADD_FAILURE() << "the walk ended: " << E.what();
        }
        // Reached after a failed walk too; otherwise the program would go on running and the test
        // would hang.
        main->acExitQV->trigger();
    });
    watch.start(10);
    road.Status = ProgramMain({QStringLiteral("S=127.0.0.1"), QStringLiteral("P=%1").arg(Server.Port())});
    // The presenter holds references to road and Answers, so it must be gone before this function
    // returns.
    SetMessageDialogPresenter({});
    SetTerminateProc({});
    road.Windows = windows.Shown;
    return road;
}

QStringList Reply(TCalvane& Broker, const QString& RPCName, const QStringList& Literals) {
    Broker.SetRemoteProcedure(RPCName);
    // Drops the parameters of an earlier call, which would otherwise be sent along when this one
    // has fewer.
    Broker.Param().Clear();
    for (int i = 0; i < Literals.size(); ++i) {
        Broker.Param()[i].SetPType(TParamType::literal);
        Broker.Param()[i].SetValue(Literals[i]);
    }
    TStringList reply;
    Broker.lstCall(reply);
    return reply.ToQStringList();
}

// An empty reply and an empty first line both come back as an empty string.
QString CallOn(TCalvane& Broker, const QString& RPCName) {
    const QStringList reply = Reply(Broker, RPCName);
    return reply.isEmpty() ? QString() : reply.first();
}
