// The signers, signature and deletion-reason dialogs against halvod with the demo data, signed on
// as the demo provider.
#include "MainFrameSession.h"
#include "ModalAnswers.h"
#include "support/QtPrinters.h"

#include "app/frmAddlSigners.h"
#include "app/frmNoteDelReason.h"
#include "app/frmSignItem.h"
#include "broker/wire/KOFCipher.h"
#include "controls/QLComboBox.h"
#include "controls/QLListBox.h"
#include "controls/QLStrings.h"
#include "data/rPEK.h"
#include "data/rServerDate.h"
#include "data/uCore.h"
#include "net/QLNet.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

constexpr qint64 kProvider = 10001;
constexpr qint64 kNurse = 10002;
constexpr qint64 kInactive = 10003;
constexpr qint64 kStudent = 10005; // a resident whose own notes need a cosigner

// The pieces are the person's number, the name and the role towards the note. The role matters: an
// author cannot be chosen as a signer, while an "Additional Signer" is in the dialog's list from
// the start.
const QString kProviderAuthor = "10001^Zzdemo,Provider^Author";
const QString kNurseAuthor = "10002^Zzdemo,Nurse^Author";

// A signed-on session with a main frame and an encounter. The session is set up first, since the
// encounter takes its time from the server. The encounter is shared state, so TearDown clears it
// before the session ends, and no test passes its place and time on to the next.
class SignerDialogs : public MainFrameSession {
protected:
    void SetUp() override {
        MainFrameSession::SetUp();
        MakeMainFrame();
        Encounter->SetLocation(2001);
        Encounter->SetDateTime(FetchServerNow());
    }
    void TearDown() override {
        Encounter->Clear();
        MainFrameSession::TearDown();
    }
    // A group therapy note of the provider's for the first demo patient, locked, with its text.
    static qint64 Note(const QStringList& Lines) {
        // The note is returned locked, and the lock is the caller's to release. Failure is thrown
        // because the fatal assertions of googletest work only in functions that return void; the
        // exception then fails the test.
        TEditNoteRec note;
        note.DocType = 3;
        note.IsNewNote = true;
        note.Title = 5001;
        note.DateTime = FetchServerNow();
        note.Author = User->DUZ();
        note.Lines = Lines;
        TCreatedDoc created;
        CreateDocument(created, note, "100001");
        if (created.IEN <= 0 || !LockDocument(created.IEN).isEmpty())
            throw std::runtime_error(created.ErrorText.toStdString());
        return created.IEN;
    }
};

// Selects the person in a long list of persons, paging to him by name.
void Pick(TQLComboBox& List, qint64 Person, const QString& Name) {
    // A long list holds only the rows loaded so far, so it is first moved to the name. SelectByIEN
    // gives a negative index for a person not among those rows. The assertion leaves only Pick,
    // and the calling script goes on.
    List.InitLongList(Name);
    ASSERT_GE(List.SelectByIEN(Person), 0) << Name.toStdString();
}

using TScript = std::function<void(TfrmAddlSigners& Dialog, QStringList& Boxes)>;

// One run of the dialog: how it is opened, what the user does in it, and what must come of it. The
// message boxes are compared as a whole list, so an unexpected one fails the case as surely as a
// missing one.
struct SignersCase {
    const char* Name;
    // 1 asks for additional signers, 2 for a cosigner with the signers' panel hidden, and 3 for
    // both.
    int Mode;
    QStringList Exclusions;
    TScript Script;
    QStringList ExpectedBoxes;
    int ExpectedAnswer;
    // What is to be sent, not what the list shows: a signer taken off the note stays here with
    // REMOVE as the third piece.
    QStringList ExpectedSigners;
    // 0 when no cosigner was chosen.
    qint64 ExpectedCosigner;
};

TEST_F(SignerDialogs, TheSignersDialogAddsRemovesAndHandsBackWhatToSend) {
    const qint64 note = Note({"Some text."});
    const SignersCase cases[] = {
        {"the author is refused; OK with nothing chosen stays open", 1, {kProviderAuthor},
         [](TfrmAddlSigners& Dialog, QStringList&) {
             Pick(*Dialog.cboSrcList, kProvider, "ZZDEMO,PROVIDER");
             Dialog.AddSignerClick();
             EXPECT_EQ(Dialog.DstList->Count(), 0);
             Dialog.OKClick();
             EXPECT_TRUE(Dialog.isVisible());
             // The refused OK leaves the dialog open, so it has to be closed here for the modal
             // call to return.
             Dialog.SetModalResult(mrCancel);
         },
         {"Error adding signers: Cannot select author, user, expected signer, or expected cosigner",
          "Error adding signers: Select signers or press Cancel."},
         mrCancel, {}, 0},
        {"a signer twice is refused; an inactive one only when the warning is taken", 1, {kProviderAuthor},
         [](TfrmAddlSigners& Dialog, QStringList&) {
             Pick(*Dialog.cboSrcList, kNurse, "ZZDEMO,NURSE");
             Dialog.AddSignerClick();
             EXPECT_FALSE(Dialog.btnAddSigners->isEnabled()) << "the nurse is listed already";
             // The button is disabled by now, so the handler is called directly to show that it
             // refuses a second entry by itself.
             Dialog.AddSignerClick();
             Pick(*Dialog.cboSrcList, kInactive, "ZZDEMO,EXPIRED");
             Dialog.AddSignerClick();
             // The warning about the inactive person is answered with Cancel, so only the nurse is
             // in the list.
             EXPECT_EQ(Dialog.DstList->Count(), 1);
             Dialog.OKClick();
         },
         {"Error adding signers: You have already selected that additional signer",
          "Inactive User Alert: This entry can be selected, however their system account has been\r\n temporarily "
          "inactivated and that person should be contacted to resolve the issue."},
         mrOk, {"10002^ZZDEMO,NURSE^NURSE"}, 0},
        {"removing a signer the note had sends its removal", 1,
         {kProviderAuthor, "10002^Zzdemo,Nurse^Additional Signer"},
         [](TfrmAddlSigners& Dialog, QStringList&) {
             // Nothing was picked yet: the nurse comes from the exclusions, where her role is
             // "Additional Signer".
             ASSERT_EQ(Dialog.DstList->Count(), 1);
             EXPECT_TRUE(Dialog.btnRemoveAllSigners->isEnabled());
             Dialog.RemoveAllSignersClick();
             EXPECT_EQ(Dialog.DstList->Count(), 0);
             // OK is accepted with an empty list here, unlike in the first case, because there is
             // a removal to send.
             Dialog.OKClick();
         },
         {}, mrOk, {"10002^Zzdemo,Nurse^REMOVE"}, 0},
        {"a cosigner taken from the signers leaves them, the removal recorded", 3,
         {kNurseAuthor, "10001^Zzdemo,Provider^Additional Signer"},
         [](TfrmAddlSigners& Dialog, QStringList&) {
             EXPECT_EQ(Dialog.lblCosigner->text(), "Expected cosigner");
             EXPECT_TRUE(Dialog.cboCosigner->isEnabled());
             Pick(*Dialog.cboCosigner, kProvider, "Zzdemo,Provider");
             Dialog.CosignerChange();
             // One person cannot be both signer and cosigner. The provider was a signer of the
             // note already, so he is handed back twice: as a signer to REMOVE and as the
             // cosigner.
             EXPECT_EQ(Dialog.DstList->Count(), 0);
             Dialog.OKClick();
         },
         {}, mrOk, {"10001^Zzdemo,Provider^REMOVE"}, kProvider},
        {"in cosigner mode a cosigner who needs one himself is refused", 2, {kNurseAuthor},
         [](TfrmAddlSigners& Dialog, QStringList& Boxes) {
             EXPECT_TRUE(Dialog.pnlAdditional->isHidden());
             Dialog.OKClick();
             Pick(*Dialog.cboCosigner, kStudent, "Zzdemo,Student");
             Dialog.OKClick();
             // The first box is for OK without a cosigner, the second for the student. The count
             // is asserted first because Boxes[1] is read next.
             ASSERT_EQ(Boxes.size(), 2);
             EXPECT_TRUE(Boxes[1].startsWith("Invalid Cosigner: Zzdemo,Student")) << Boxes[1].toStdString();
             EXPECT_TRUE(Boxes[1].endsWith(" is not authorized to cosign this document.")) << Boxes[1].toStdString();
             // The refusal is checked here by its beginning and end only, so it is taken out
             // before the whole list is compared with the expected boxes.
             Boxes.removeLast();
             Pick(*Dialog.cboCosigner, kProvider, "Zzdemo,Provider");
             Dialog.OKClick();
         },
         {"No cosigner selected: A cosigner is required"}, mrOk, {}, kProvider},
    };
    // Answers the box of this title with Cancel, which declines the inactive person.
    Answers["Inactive User Alert"] = mrCancel;
    for (const SignersCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Boxes.clear();
        // The answer is registered before the dialog opens, because ShowAdditionalSigners does not
        // return until the script has closed it.
        TModalWindowAnswers<TfrmAddlSigners> answers(
            {[&](TfrmAddlSigners& Dialog) { c.Script(Dialog, Boxes); }});
        TSignerResult result;
        const int answer = ShowAdditionalSigners(8, note, c.Mode, FetchServerNow(), 6, result, c.Exclusions);
        EXPECT_EQ(answer, c.ExpectedAnswer);
        EXPECT_EQ(Boxes, c.ExpectedBoxes);
        // A cancelled dialog must report no change, and its signers and cosigner stay empty and 0.
        EXPECT_EQ(result.Changed, c.ExpectedAnswer == mrOk);
        EXPECT_EQ(result.Signers, c.ExpectedSigners);
        EXPECT_EQ(result.Cosigner, c.ExpectedCosigner);
    }
}

TEST_F(SignerDialogs, TheSignatureCodeIsCheckedAndOnlyItsEncipheredFormLeaves) {
    QLineEdit* field = nullptr;
    TModalWindowAnswers<TfrmSignItem> answers({[&](TfrmSignItem& Dialog) {
        EXPECT_EQ(Dialog.windowTitle(), "Sign Note");
        EXPECT_EQ(Dialog.lblText->text(), "The signature will be applied to all notes for group patients.");
        field = Dialog.txtESCode;
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        // An empty code is refused with the same words as a wrong one, hence two equal boxes
        // below.
        Dialog.OKClick();
        QTest::keyClicks(field, "DEMOSIG2");
        Dialog.OKClick();
        EXPECT_EQ(field->selectedText().size(), 8) << "the refused code is selected for typing over";
        field->setText("DEMOSIG1");
        Dialog.OKClick();
        // The field is read inside the answer, while the dialog still exists; OK must have emptied
        // it by then.
        EXPECT_TRUE(field->text().isEmpty()) << "the typed code is wiped";
    }});
    QString code;
    AskSignatureCode("The signature will be applied to all notes for group patients.", "Sign Note", code);
    const QString refusal =
        "Unrecognized Signature Code: Not a valid electronic signature code.  Enter a valid code or press Cancel.";
    EXPECT_EQ(Boxes, (QStringList{refusal, refusal}));
    // The two checks belong together: the code handed back differs from the one typed, and
    // deciphering it gives the typed one again.
    EXPECT_NE(code, "DEMOSIG1");
    EXPECT_EQ(Decrypt(code), "DEMOSIG1");
}

TEST_F(SignerDialogs, CancelEscAndALockedCodeGiveNoCode) {
    const std::vector<TModalWindowAnswers<TfrmSignItem>::TAnswer> ways = {
        [](TfrmSignItem& Dialog) {
            Dialog.txtESCode->setText("DEMOSIG1");
            Dialog.cmdCancel->click();
        },
        [](TfrmSignItem& Dialog) {
            Dialog.txtESCode->setText("DEMOSIG1");
            QTest::keyClick(Dialog.txtESCode, Qt::Key_Escape);
        },
        // Three wrong codes lock the code for a while: the right one is refused like a wrong one.
        [](TfrmSignItem& Dialog) {
            // The fourth code is the right one, yet it is refused too, so this way brings four
            // boxes and has to end with Cancel.
            for (const char* typed : {"WRONG1", "WRONG2", "WRONG3", "DEMOSIG1"}) {
                Dialog.txtESCode->setText(typed);
                Dialog.OKClick();
            }
            EXPECT_TRUE(Dialog.isVisible());
            Dialog.cmdCancel->click();
        },
    };
    for (size_t i = 0; i < ways.size(); ++i) {
        SCOPED_TRACE(i);
        Boxes.clear();
        TModalWindowAnswers<TfrmSignItem> answers({ways[i]});
        // A leftover value shows that the code is really emptied and not just left untouched.
        QString code = "stale";
        AskSignatureCode("Text", "Sign Note", code);
        EXPECT_EQ(code, "");
        EXPECT_EQ(answers.Shown(), 1);
    }
    // Boxes is cleared at the start of each way, so these four are from the last one alone.
    EXPECT_EQ(Boxes.size(), 4);
    // The code is locked only for a while, so the clock is moved on to let later tests sign with
    // it again.
    EXPECT_EQ(RemoteCallText("XTEST ADVANCE CLOCK", {"601"}), "1");
}

TEST_F(SignerDialogs, TheDeletionReasonIsAskedOnlyWhenTheServerWantsOne) {
    const qint64 unsignedNote = Note({"Some text."});
    {
        // No answers are given because no dialog may open; Shown() confirms it below.
        TModalWindowAnswers<TfrmNoteDelReason> none({});
        QString reason = "stale";
        AskDeleteReason(unsignedNote, reason);
        EXPECT_EQ(reason, "");
        EXPECT_EQ(none.Shown(), 0);
    }
    const qint64 signedNote = Note({"Signed text."});
    TActionRec action;
    // Signing is done by a direct call, which takes the code enciphered. Once signed, the note is
    // one whose deletion needs a reason.
    SignDocument(action, signedNote, Encrypt("DEMOSIG1"));
    ASSERT_TRUE(action.Success) << action.Reason.toStdString();
    const struct {
        std::function<void(TfrmNoteDelReason&)> Answer;
        QString Reason;
    } cases[] = {
        {[](TfrmNoteDelReason& Dialog) {
             EXPECT_EQ(Dialog.windowTitle(), "Reason for Deletion");
             // OK without a choice brings the box and keeps the dialog open.
             Dialog.OKClick();
             EXPECT_TRUE(Dialog.isVisible());
             Dialog.radAdmin->setChecked(true);
             Dialog.OKClick();
         },
         "A"},
        {[](TfrmNoteDelReason& Dialog) {
             Dialog.radPrivacy->setChecked(true);
             Dialog.cmdOK->click();
         },
         "P"},
        {[](TfrmNoteDelReason& Dialog) {
             // A reason is chosen first, to show that Cancel overrides it. "CANCEL" is distinct
             // from the empty reason, which means that none was needed.
             Dialog.radPrivacy->setChecked(true);
             Dialog.cmdCancel->click();
         },
         "CANCEL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Reason.toStdString());
        TModalWindowAnswers<TfrmNoteDelReason> answers({c.Answer});
        QString reason;
        // Asking for the reason deletes nothing, so one signed note serves all the cases.
        AskDeleteReason(signedNote, reason);
        EXPECT_EQ(reason, c.Reason);
    }
    // Boxes is not cleared between the cases, so this is the only box of the whole test.
    EXPECT_EQ(Boxes, QStringList{"Reason Required: A reason must be selected, otherwise press cancel."});
    // Releases the locks that Note took on both notes.
    UnlockDocument(signedNote);
    UnlockDocument(unsignedNote);
}

} // namespace
