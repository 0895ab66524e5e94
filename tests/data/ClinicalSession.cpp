/*
 * Gives tests a signed-on session against a real server process that is started once and shared.
 * SetUp() signs on only when the last sign-on was for another user, then resets the patient and
 * encounter; TearDown() clears the change list, which also releases note locks. The session
 * objects are rebuilt at each sign-on, and the global environment takes everything down after the
 * last test. The remaining methods query the server's data, make calls on a second connection and
 * build notes.
 */
#include "ClinicalSession.h"

#include "broker/SignedOnBroker.h"
#include "common/MessageBox.h"
#include "data/PEKCaches.h"
#include "data/rPEK.h"
#include "data/uCore.h"
#include "net/QLNet.h"
#include "support/StoredValue.h"

namespace {

HalvodProcess* gServer = nullptr;
// Remembers the user across tests, since each test gets a new fixture object but the connection
// stays.
QString gSignedOnAs;
TMessageDialogPresenter gPreviousPresenter;

// The server goes with the program; the shared broker and the session objects before it.
class ServerEnvironment : public ::testing::Environment {
public:
    // The session objects go first, while the broker they may use still exists, and the server
    // last.
    void TearDown() override {
        Changes.reset();
        Encounter.reset();
        User.reset();
        if (TSharedCalvane* broker = SharedBroker())
            broker->Free();
        delete gServer;
        gServer = nullptr;
    }
};

// Initialising this constant registers the environment before the tests run; GoogleTest takes
// ownership of the object.
const bool kEnvironmentAdded = (::testing::AddGlobalTestEnvironment(new ServerEnvironment), true);

} // namespace

HalvodProcess& ClinicalSession::Server() {
    if (!gServer)
        gServer = new HalvodProcess({"--testing", "--seed", DEMO_SEED_PATH});
    return *gServer;
}

void ClinicalSession::SetUp() {
    // Dialogs are answered with OK at once, so no test waits for a person, and their titles and
    // texts are kept in Boxes for checking.
    gPreviousPresenter = SetMessageDialogPresenter([this](TMessageDialog& Dialog) {
        Boxes += Dialog.windowTitle() + ": " + Dialog.Message();
        return static_cast<int>(mrOk);
    });
    if (gSignedOnAs != QStringLiteral("ZZDEMO,PROVIDER"))
        SignOnAs(QStringLiteral("ZZDEMO,PROVIDER"));
    Patient = nullptr;
    Encounter->Clear();
    Encounter->SetLocation(kTherapyClinic);
    Encounter->SetDateTime(kVisitTime);
    Encounter->SetProvider(User->DUZ());
}

void ClinicalSession::TearDown() {
    // Clearing comes before the presenter is put back, so a message box raised by an unlock is
    // still answered.
    Changes->Clear();
    Patient = nullptr;
    SetMessageDialogPresenter(gPreviousPresenter);
}

void ClinicalSession::SignOnAs(const QString& DemoUser) {
    Changes.reset();
    Encounter.reset();
    User.reset();
    // Cached data belongs to the session that is ending and must not be seen by the next user.
    ClearPEKCaches();
    if (TSharedCalvane* broker = SharedBroker())
        broker->Free();
    CreateBrokerIfNeeded();
    SharedBroker()->AccessVerifyCodes = DemoSeedUser(DemoUser).Codes();
    ASSERT_TRUE(ConnectAndSignOn("QL ZAMR GUI CHART", {"S=127.0.0.1", "P=" + QString::number(Server().Port())}));
    gSignedOnAs = DemoUser;
    // The user object is built only after the sign-on has succeeded; SetUp() reads its DUZ for the
    // encounter.
    User = std::make_unique<TUser>();
    Encounter = std::make_unique<TEncounter>();
    Changes = std::make_unique<TChanges>();
}

QVariant ClinicalSession::Stored(const QString& Query, const QVariantList& Values) {
    return StoredValue(Server(), Query, Values);
}

std::unique_ptr<TCalvane> ClinicalSession::OtherSession(const QString& DemoUser) {
    return SignedOnBroker(Server().Port(), DemoSeedUser(DemoUser).Codes());
}

// Passes each literal as one parameter and returns the first line of the reply, or an empty string
// when there is none.
QString ClinicalSession::CallOn(TCalvane& Broker, const QString& RPCName, const QStringList& Literals) {
    Broker.SetRemoteProcedure(RPCName);
    // The broker is used for several calls, and parameters of a longer earlier one would otherwise
    // be sent along.
    Broker.Param().Clear();
    for (int i = 0; i < Literals.size(); ++i) {
        Broker.Param()[i].SetPType(TParamType::literal);
        Broker.Param()[i].SetValue(Literals[i]);
    }
    TStringList reply;
    Broker.lstCall(reply);
    return reply.Count() > 0 ? reply[0] : QString();
}

TEditNoteRec ClinicalSession::GroupNote(const QStringList& Lines) {
    TEditNoteRec note;
    note.DocType = 3;
    note.IsNewNote = true;
    note.Title = kTherapyTitle;
    note.DateTime = kVisitTime;
    note.Author = User->DUZ();
    note.Subject = "Coping skills";
    note.Lines = Lines;
    return note;
}

qint64 ClinicalSession::CreatedNote(const QString& DFN, const QStringList& Lines) {
    TCreatedDoc created;
    CreateDocument(created, GroupNote(Lines), DFN);
    // The lock is tried only once the note exists and its text was uploaded; LockDocument()
    // returns an empty string on success. Failure is thrown because GoogleTest's ASSERT macros
    // cannot be used in a function that returns a value.
    if (created.IEN <= 0 || !created.UploadError.isEmpty() || !LockDocument(created.IEN).isEmpty())
        throw std::runtime_error(("no note: " + created.ErrorText + created.UploadError).toStdString());
    return created.IEN;
}

QStringList ClinicalSession::NumberedLines(int Count) {
    QStringList lines;
    for (int i = 1; i <= Count; ++i)
        lines += QString("Line %1 of the note.").arg(i);
    return lines;
}
