/*
 * Tests the rules behind the note properties without opening a dialog. NotePropertiesProblems
 * turns an input into the message text, empty when nothing is wrong, and ApplyNoteProperties
 * writes a choice into a note. The first test alters a complete input case by case; the second
 * applies several choices in turn to one note, so it also shows what a new link keeps or clears of
 * the one before.
 */
#include "app/NotePropertiesRules.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// An input that yields no message, so a message in a case comes from that case's change. IsNewNote
// is left at its default, and the flag case without an action relies on that being true: the same
// case with false gives no message.
TNotePropertiesInput Complete() {
    TNotePropertiesInput in;
    in.Title = 5001;
    in.TitleName = "GROUP THERAPY NOTE";
    in.Author = 10001;
    in.DateValid = true;
    return in;
}

// Most problems are a line of their own that begins with a line break, so several can simply be
// strung together. The unauthorised cosigner and the one-visit title have texts that begin without
// one. An invalid date hides the complaint about a future date.
TEST(NoteProperties, OKCasesAndMessages) {
    const struct {
        const char* Case;
        std::function<void(TNotePropertiesInput&)> Change;
        const char* Messages;
    } cases[] = {
        {"complete", [](TNotePropertiesInput&) {}, ""},
        {"no title", [](TNotePropertiesInput& in) { in.Title = 0; }, "\r\nA title must be selected."},
        {"future date", [](TNotePropertiesInput& in) { in.DateInFuture = true; },
         "\r\nA reference date/time in the future is not allowed."},
        {"no valid date", [](TNotePropertiesInput& in) { in.DateValid = false; in.DateInFuture = true; },
         "\r\nA valid date/time for the note must be entered."},
        {"consult without request", [](TNotePropertiesInput& in) { in.ConsultPanel = true; },
         "\r\nThis title requires the selection of an associated consult request."},
        {"surgery without case", [](TNotePropertiesInput& in) { in.SurgeryPanel = true; },
         "\r\nThis title requires the selection of an associated surgery case."},
        {"surgery with case", [](TNotePropertiesInput& in) { in.SurgeryPanel = in.CaseSelected = true; }, ""},
        {"flag without action", [](TNotePropertiesInput& in) { in.FlagPanel = true; },
         "\r\nNotes of this title require the selection of a patient record flag action."},
        {"flag without action, old note", [](TNotePropertiesInput& in) { in.FlagPanel = true; in.IsNewNote = false; }, ""},
        {"flag action with a note", [](TNotePropertiesInput& in) { in.FlagPanel = in.ActionSelected = in.ActionHasNote = true; },
         "\r\nThis action has already been assigned to another note."},
        {"cosigner missing", [](TNotePropertiesInput& in) { in.CosignerShown = true; },
         "\r\nA cosigner must be identified."},
        {"cosigner not authorised",
         [](TNotePropertiesInput& in) {
             // The message opens with CosignerText, so the name has to be set along with the
             // number.
             in.CosignerShown = true;
             in.Cosigner = 10002;
             in.CosignerText = "ZZDEMO,NURSE";
             in.CosignerAuthorized = false;
         },
         "ZZDEMO,NURSE\r\n is not authorized to cosign this document."},
        {"one-visit title, its link not asked for",
         [](TNotePropertiesInput& in) { in.OneVisitNoteExists = in.ConsultPanel = true; },
         "There is already a GROUP THERAPY NOTE\r\nOnly ONE record of this type per Visit is allowed...\r\n\r\n"
         "You can addend the existing record."},
        {"everything at once",
         [](TNotePropertiesInput& in) {
             // The consult panel is on and no request is chosen, yet the expected text does not
             // mention it: without a title only that is asked for. The rest follow in the order
             // title, author, date, cosigner.
             in.Title = 0;
             in.ConsultPanel = true;
             in.Author = 0;
             in.DateValid = false;
             in.CosignerShown = true;
         },
         "\r\nA title must be selected.\r\nThe author of the note must be identified."
         "\r\nA valid date/time for the note must be entered.\r\nA cosigner must be identified."},
    };
    for (const auto& c : cases) {
        // A fresh input for each case keeps one change from leaking into the next.
        TNotePropertiesInput in = Complete();
        c.Change(in);
        EXPECT_EQ(NotePropertiesProblems(in), QString::fromLatin1(c.Messages)) << c.Case;
    }
}

TEST(NoteProperties, WriteBackLinksTheNoteAsChosen) {
    TEditNoteRec note;
    // The note starts with an older link, so the checks below can tell a rewritten link from one
    // left alone.
    note.IsNewNote = true;
    note.PkgIEN = 9;
    note.PkgPtr = "old(";
    note.PkgRef = "9;old(";
    TNotePropertiesChoice choice;
    choice.Title = 5006;
    choice.TitlePrintName = "Surgery Group";
    choice.DateTime = 3261221.1;
    choice.Author = 10001;
    choice.AuthorName = "ZZDEMO,PROVIDER";
    choice.Cosigner = 10002; // not shown: not needed
    choice.Link = TNoteLink::Surgery;
    choice.LinkIEN = 7002;
    ApplyNoteProperties(note, choice);
    EXPECT_FALSE(note.IsNewNote);
    EXPECT_EQ(note.Title, 5006);
    EXPECT_EQ(note.TitleName, "Surgery Group");
    // The choice names cosigner 10002, but CosignerShown is not set, so the note gets 0 and no
    // name.
    EXPECT_EQ(note.Cosigner, 0);
    EXPECT_TRUE(note.CosignerName.isEmpty());
    // The reference is the linked record's number, a semicolon and the package's pointer text:
    // 7002 and "VXF(" give "7002;VXF(".
    EXPECT_EQ(note.PkgRef, "7002;VXF(");

    choice.Link = TNoteLink::Consult;
    choice.LinkIEN = 6003;
    // Cosigner still holds 10002 from above. Showing the field is enough for it to be written now.
    choice.CosignerShown = true;
    choice.CosignerName = "ZZDEMO,NURSE";
    ApplyNoteProperties(note, choice);
    EXPECT_EQ(note.PkgRef, "6003;BLO(123,");
    EXPECT_EQ(note.Cosigner, 10002);

    // LinkIEN stays 6003 here. A flag action is stored in fields of its own, PRF_IEN and
    // ActionIEN.
    choice.Link = TNoteLink::FlagAction;
    choice.PRF_IEN = 81;
    choice.ActionIEN = "8001";
    ApplyNoteProperties(note, choice);
    EXPECT_EQ(note.PRF_IEN, 81);
    EXPECT_EQ(note.ActionIEN, "8001");
    EXPECT_EQ(note.PkgRef, "6003;BLO(123,") << "a flag action leaves the package fields";

    // Without a link the three package fields are emptied, so the consult reference does not stay
    // behind.
    choice.Link = TNoteLink::None;
    ApplyNoteProperties(note, choice);
    EXPECT_EQ(note.PkgIEN, 0);
    EXPECT_TRUE(note.PkgRef.isEmpty());
    EXPECT_TRUE(note.PkgPtr.isEmpty());
}

} // namespace
