// The questions asked around a note, the replies the client must survive, and the consult and
// combat-veteran calls.
#include "ClinicalSession.h"

#include "data/rConsults.h"
#include "data/rCosigner.h"
#include "data/rNoteTitles.h"
#include "data/rPEK.h"
#include "data/uCombatVet.h"
#include "data/uCore.h"
#include "net/QLNet.h"

namespace {

// Runs the note, cosigner, consult and combat-veteran calls against a live halvod and compares
// what they hand back with the demo data. Tests that ask about a stored note create it first,
// since locking, deleting and the cosigner questions go by its number. Faults are planted on the
// server just before the call they should hit. Some answers depend on who is signed on, so a test
// may change the user halfway and then set Patient again before asking on.
const QString kAlpha = "100001";
const QString kEcho = "100006";

class DocumentCalls : public ClinicalSession {
protected:
    // The next call of the procedure gets an empty reply.
    static void EmptyReplyTo(const QString& RPCName) {
        // The fault waits on the server and is spent by one call, so it has to be planted directly
        // before the call under test. In the lock test the second LockDocument already gets a real
        // answer.
        RemoteCall("XTEST FAULT", {RPCName, QString("EMPTY"), 1});
    }
};

TEST_F(DocumentCalls, TheUsersTitlesComeWithTheirSeparator) {
    EXPECT_EQ(DefaultNoteTitle(), kTherapyTitle);
    EXPECT_EQ(DefaultNoteTitleName(), "GROUP THERAPY NOTE");
    TStringList titles;
    titles.Add("kept");
    ListNoteTitlesShort(titles);
    // The line "kept" shows that the short list is appended to what the caller has. The rule of 72
    // underscores and the blank line close the user's own titles, and both carry number 0 so that
    // neither can pass for a title.
    EXPECT_EQ(titles.ToQStringList(), (QStringList{"kept", "5001^GROUP THERAPY NOTE", "5003^CONSULT GROUP NOTE",
                                                   "5005^GROUP EDUCATION NOTE", "0^" + QString(72, '_'), "0^ "}));
    LongListOfNoteTitles(titles, "", 1, false);
    // The list already held six lines, so a count of six means they were replaced; appending would
    // have given twelve.
    EXPECT_EQ(titles.Count(), 6) << "every title of the demo";
    LongListOfNoteTitles(titles, "", 1, true);
    EXPECT_EQ(titles.Count(), 0);
    EXPECT_TRUE(IsConsultTitle(5003));
    EXPECT_FALSE(IsConsultTitle(kTherapyTitle));
    EXPECT_TRUE(IsPRFTitle(5004));
    EXPECT_EQ(FetchTitlePrintName(kTherapyTitle), "Group Therapy");
    LoadBoilerplate(titles, kTherapyTitle);
    EXPECT_EQ(titles.Count(), 4);
}

TEST_F(DocumentCalls, WhoNeedsAndWhoMayBeACosigner) {
    const double date = kVisitTime;
    EXPECT_TRUE(TitleNeedsCosigner(kTherapyTitle, kNurse, date));
    EXPECT_FALSE(TitleNeedsCosigner(5002, kNurse, date)) << "the nursing title is exempt";
    EXPECT_FALSE(TitleNeedsCosigner(kTherapyTitle, kProvider, date));
    EXPECT_TRUE(TitleNeedsCosigner(kTherapyTitle, kStudent, date)) << "a supervised resident";
    // The question is put either by title with note 0 or by note with title 0, and both forms are
    // asked here.
    EXPECT_TRUE(IsAuthorizedCosigner(kTherapyTitle, 0, kProvider, date));
    EXPECT_FALSE(IsAuthorizedCosigner(kTherapyTitle, 0, kStudent, date));
    const qint64 note = CreatedNote(kAlpha);
    EXPECT_FALSE(DocumentNeedsCosigner(note, kProvider, date));
    EXPECT_FALSE(IsAuthorizedCosigner(0, note, kNurse, date));
    EXPECT_FALSE(IsUserInactive("10002"));
    EXPECT_TRUE(IsUserInactive("424242"));

    SignOnAs("ZZDEMO,NURSE");
    qint64 cosigner = 0;
    QString name;
    // No user is passed: the answer is for whoever is signed on, which is why the nurse signs on
    // first.
    DefaultCosigner(cosigner, name);
    EXPECT_EQ(cosigner, kProvider);
    EXPECT_EQ(name, "ZZDEMO,PROVIDER");
}

TEST_F(DocumentCalls, WhatANoteWasCreatedWith) {
    TEditNoteRec header = GroupNote();
    header.PkgRef = "6003;BLO(123,";
    TCreatedDoc created;
    CreateDocument(created, header, kAlpha);
    ASSERT_GT(created.IEN, 0) << created.ErrorText.toStdString();
    EXPECT_EQ(FetchDocumentTitle(created.IEN), kTherapyTitle);
    EXPECT_EQ(FetchDocumentRequest(created.IEN), "6003;BLO(123,");
    EXPECT_EQ(FetchNoteVisitString(created.IEN), Encounter->VisitStr());
    EXPECT_EQ(FetchDocumentTitle(424242), 3) << "no number: the progress-note class";

    header.Title = 5005;
    // The answer depends on the notes that exist: false before the first 5005 note for this
    // patient and visit, true once it is created, and still false for a visit one day later.
    EXPECT_FALSE(IsOneVisitNote(5005, kAlpha, Encounter->VisitStr()));
    CreateDocument(created, header, kAlpha);
    EXPECT_TRUE(IsOneVisitNote(5005, kAlpha, Encounter->VisitStr()));
    EXPECT_FALSE(IsOneVisitNote(5005, kAlpha, "2001;3261222.1;A"));
    // A text is put in beforehand so that the comparison below proves the call wrote the reason
    // itself.
    QString reason = "unchanged";
    EXPECT_FALSE(CanLinkNoteTitle(kTherapyTitle, reason));
    EXPECT_EQ(reason, "Notes of this title cannot be linked to a request.");
}

TEST_F(DocumentCalls, RepliesThatSayNothingAreNotTakenForSuccess) {
    const qint64 note = CreatedNote(kAlpha);
    // CreatedNote hands the note over locked, so it is released before the lock is asked for
    // again.
    UnlockDocument(note);
    EmptyReplyTo("PEK LOCK RECORD");
    // An empty string is how LockDocument reports success, so an empty reply has to be turned into
    // a message and not passed through.
    EXPECT_EQ(LockDocument(note), "The note could not be locked.");
    ASSERT_EQ(LockDocument(note), "");

    EmptyReplyTo("PEK DELETE RECORD");
    TActionRec action;
    DeleteDocument(action, note, "");
    EXPECT_FALSE(action.Success);
    EXPECT_EQ(action.Reason, "The server did not return a status.");

    CheckDocumentAuthorization(action, 0, "SIGNATURE");
    EXPECT_TRUE(action.Success) << "a note not yet created needs no authorisation";
}

// The note exists once created: losing its number would orphan it on the server.
TEST_F(DocumentCalls, ANoteWhoseFirstUploadFailsKeepsItsNumber) {
    EmptyReplyTo("PEK SET DOCUMENT TEXT");
    TCreatedDoc created;
    CreateDocument(created, GroupNote({"Lost in transit."}), kAlpha);
    ASSERT_GT(created.IEN, 0);
    EXPECT_EQ(created.ErrorText, "");
    // The two errors are kept apart: ErrorText is for a note that was not created, UploadError for
    // a text that did not arrive. A caller that looks at IEN and ErrorText alone would miss the
    // lost text.
    EXPECT_EQ(created.UploadError, "An error occurred on the server.");
    EXPECT_EQ(Stored("SELECT status FROM documents WHERE ien = ?", {created.IEN}).toString(), "UNSIGNED");
    EXPECT_EQ(LockDocument(created.IEN), "") << "the caller can still lock it, then save or delete it";
}

TEST_F(DocumentCalls, UnresolvedConsultsAndCombatStatus) {
    TPatient echo;
    echo.SetDFN(kEcho);
    Patient = &echo;
    // The provider may complete them: the second flag, and then no exact "1".
    EXPECT_FALSE(HasUnresolvedConsults());
    // Loading the flags keeps both of them, so a user who may complete consults still learns of
    // open ones although HasUnresolvedConsults says false.
    LoadUnresolvedConsultFlags();
    EXPECT_TRUE(UnresolvedConsultFlags.Unresolved);
    EXPECT_TRUE(UnresolvedConsultFlags.MayComplete);

    TStringList requests;
    LoadConsultRequests(requests);
    EXPECT_EQ(requests.ToQStringList(),
              (QStringList{"6001^Dec 01,26 10:15^MENTAL HEALTH^GROUP THERAPY^ACTIVE^0",
                           "6002^Nov 05,26 09:00^CARDIOLOGY^^COMPLETE^0"}));
    LoadConsultDetail(requests, 6001);
    EXPECT_EQ(requests[0], "Consult request #6001");

    const TCombatVet& status = echo.CombatVet();
    EXPECT_TRUE(status.IsEligible());
    EXPECT_EQ(status.ServiceBranch(), "ARMY");
    EXPECT_EQ(status.ExpirationDate(), "JUN 01, 2029");
    EXPECT_EQ(status.OEF_OIF(), "OEF/OIF: IRAQ 2004-2005");
    // The status can also be built straight from a DFN, without making that patient the current
    // one.
    const TCombatVet none(kAlpha);
    EXPECT_FALSE(none.IsEligible());
    EXPECT_EQ(none.ServiceBranch(), "");

    SignOnAs("ZZDEMO,NURSE");
    Patient = &echo;
    EXPECT_TRUE(HasUnresolvedConsults());
}

} // namespace
