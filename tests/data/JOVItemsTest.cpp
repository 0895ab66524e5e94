// The encounter items' record lines, as the save list writes them and the encounter reply reads.
#include "ClinicalSession.h"

#include "data/JOVItems.h"

#include <functional>

namespace {

class JOVItems : public ClinicalSession {};

// Fills Head up with x on the right. A Head already longer than Length comes back whole, since
// leftJustified does not cut by default.
QString Line250(const QString& Head, int Length) {
    return Head.leftJustified(Length, u'x');
}

TEST_F(JOVItems, WriteTheirSaveAndCommentLines) {
    // Each row builds its own new item, which the loop owns for one turn. The expected lines hold
    // the number 7 that the loop sets before writing, and an empty comment means that no comment
    // line is written.
    const struct {
        const char* what;
        std::function<std::unique_ptr<TJOVItem>()> make;
        const char* line;
        const char* comment;
    } cases[] = {
        {"a procedure, quantity 3, no provider or modifiers",
         [] {
             // Field five is the quantity. A missing provider leaves field six empty instead of
             // writing 0, but missing modifiers are written as a count of 0 in field nine, just
             // before the comment number.
             auto p = std::make_unique<TJOVProc>();
             p->Code = "90853";
             p->Narrative = "Group psychotherapy";
             p->Quantity = 3;
             return p;
         },
         "CPT+^90853^^Group psychotherapy^3^^^^0^7^", "COM^7^@"},
        {"a deleted procedure with its provider and two modifiers",
         [] {
             auto p = std::make_unique<TJOVProc>();
             p->FDelete = true;
             p->Code = "90853";
             p->Category = "GROUP";
             p->Narrative = "Group psychotherapy";
             p->Quantity = 1;
             p->ProcProvider = 10001;
             // Each modifier number is closed by a semicolon. The line gives the count and then a
             // code and number for each, so 101;102; becomes 2;25/101;59/102. The codes 25 and 59
             // are not in the item and have to be looked up when the line is written.
             p->Modifiers = "101;102;";
             p->SetComment("in the big room");
             return p;
         },
         "CPT-^90853^GROUP^Group psychotherapy^1^10001^^^2;25/101;59/102^7^", "COM^7^in the big room"},
        {"a diagnosis for the problem list, without a comment",
         [] {
             auto d = std::make_unique<TJOVDiag>();
             d->Code = "F32.9";
             d->Category = "Problem List Items";
             d->Narrative = "Depression";
             d->Primary = true;
             // Field seven carries the problem-list mark. Without a comment, field ten stays empty
             // and names no number, yet the counter still moves on to 8.
             d->AddProb = true;
             d->fProvider = 10001;
             return d;
         },
         "POV+^F32.9^Problem List Items^Depression^1^10001^1^^^", ""},
        {"a secondary diagnosis with a comment holding carets",
         [] {
             auto d = std::make_unique<TJOVDiag>();
             d->Code = "F41.1";
             d->Narrative = "Anxiety";
             // This provider does not appear in the line: field six stays empty for a diagnosis
             // that is not meant for the problem list.
             d->fProvider = 10001;
             // A caret separates fields, so the ones inside a comment are written as spaces to
             // keep the line's fields in place.
             d->SetComment("a^b^c");
             d->SaveComment = true; // as the comment line, written first by the save, leaves it
             return d;
         },
         "POV+^F41.1^^Anxiety^0^^0^^^7", "COM^7^a b c"},
        {"an immunization", [] {
             auto i = std::make_unique<TJOVImm>();
             i->Code = "11";
             i->Narrative = "Influenza";
             i->Series = "B";
             i->Contraindicated = true;
             // Two flags are set but the line holds a single 1, in field eight. Field nine is
             // written empty.
             i->Refused = true;
             return i;
         },
         "IMM+^11^^Influenza^B^^@^1^^7", "COM^7^@"},
        {"a skin test read as a lower-case o", [] {
             auto s = std::make_unique<TJOVSkin>();
             s->Code = "7";
             s->Narrative = "PPD";
             // With this result the reading is held back: field seven gets @ although Reading is
             // 12. The next row has the result P and does send its 12.
             s->Results = "o";
             s->Reading = "12";
             s->DTRead = 3261221;
             return s;
         },
         "SK+^7^^PPD^o^^@^^^7", "COM^7^@"},
        {"a skin test with its reading", [] {
             auto s = std::make_unique<TJOVSkin>();
             s->Code = "7";
             s->Narrative = "PPD";
             s->Results = "P";
             s->Reading = "12";
             return s;
         },
         "SK+^7^^PPD^P^^12^^^7", "COM^7^@"},
        {"an education topic", [] {
             auto e = std::make_unique<TJOVPat>();
             e->Code = "31";
             e->Narrative = "Coping skills";
             e->Level = "3";
             return e;
         },
         "PED+^31^^Coping skills^3^^^^^7", "COM^7^@"},
        {"a health factor with its extra text", [] {
             auto h = std::make_unique<TJOVHealth>();
             h->Code = "12";
             h->Narrative = "Tobacco use";
             // The extra text goes behind the comment number as field eleven, so the fields before
             // it keep their places.
             h->SetGecRem("GEC");
             return h;
         },
         "HF+^12^^Tobacco use^@^^^^^7^GEC", "COM^7^@"},
        {"an exam", [] {
             auto x = std::make_unique<TJOVExams>();
             x->Code = "4";
             x->Narrative = "Mental status";
             x->SetComment("calm");
             return x;
         },
         "XAM+^4^^Mental status^@^^^^^7", "COM^7^calm"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TJOVItem> item = c.make();
        // Both lines of an item have to carry the same number, so the counter may rise by one for
        // the pair and not once for each line.
        CommentNumber = 7;
        EXPECT_EQ(item->DelimitedStr(), c.line) << c.what;
        EXPECT_EQ(item->DelimitedStr2(), c.comment) << c.what;
        EXPECT_EQ(CommentNumber, 8) << c.what << ": every comment line uses up a number";
    }
}

TEST_F(JOVItems, CodedLinesOverTwoHundredFiftyCharactersLoseTheirNarrative) {
    for (const bool procedure : {true, false}) {
        std::unique_ptr<TJOVItem> item;
        if (procedure)
            item = std::make_unique<TJOVProc>();
        else
            item = std::make_unique<TJOVDiag>();
        item->Code = "X1";
        CommentNumber = 1;
        // The length of the line without a narrative. If it were 20, a narrative of 230 characters
        // would give exactly 250, which is still allowed. One more character drops the narrative
        // altogether instead of shortening it, and the line is back at 20.
        const int fixed = item->DelimitedStr().size();
        item->Narrative = Line250("n", 250 - fixed);
        EXPECT_EQ(item->DelimitedStr().size(), 250);
        item->Narrative += "y";
        const QString cut = item->DelimitedStr();
        EXPECT_EQ(cut.section('^', 3, 3), "") << cut.toStdString();
        EXPECT_EQ(cut.size(), fixed);
    }
    TJOVExams exam;
    exam.Narrative = Line250("n", 300);
    EXPECT_GT(exam.DelimitedStr().size(), 300) << "only procedures and diagnoses are limited";
}

TEST_F(JOVItems, ReadTheirLinesBack) {
    TJOVProc proc;
    // Field six fills both provider members. From the modifiers only the number behind each slash
    // is kept, so 2;25/123;59/456 becomes 123;456;. Question marks at the start of the comment are
    // removed, but one inside the text stays.
    proc.SetFromString("CPT^90853^GROUP^Group^^10001^^^2;25/123;59/456^??first? note");
    EXPECT_EQ(proc.Quantity, 1) << "an empty quantity is one";
    EXPECT_EQ(proc.ProcProvider, 10001);
    EXPECT_EQ(proc.Provider, 10001);
    EXPECT_EQ(proc.Modifiers, "123;456;");
    EXPECT_EQ(proc.Comment(), "first? note");
    EXPECT_EQ(proc.Category, "GROUP");

    // The object is read into again and again, so these lines also show that reading replaces old
    // values: the provider 10001 and the two modifiers from the first line must not survive.
    // Unreadable text in the quantity field gives 1.
    proc.SetFromString("CPT^90853^^Group^x^y^^^z");
    EXPECT_EQ(proc.Quantity, 1);
    proc.SetFromString("CPT^90853^^Group^-1");
    EXPECT_EQ(proc.Quantity, 1) << "a negative quantity reads as unreadable";
    EXPECT_EQ(proc.ProcProvider, 0);
    EXPECT_EQ(proc.Provider, 0);
    EXPECT_EQ(proc.Modifiers, "");

    // A count far above the entries the line holds reads those entries, at once.
    proc.SetFromString("CPT^90853^^Group^1^^^^2000000000;25/123^");
    EXPECT_EQ(proc.Modifiers, "123;");

    TJOVImm imm;
    // Fields eight and nine each set a flag. The empty series and reaction are stored as @, the
    // sign for no value, rather than as empty strings.
    imm.SetFromString("IMM^11^^Influenza^^^^1^1^");
    EXPECT_TRUE(imm.Contraindicated);
    EXPECT_TRUE(imm.Refused);
    EXPECT_EQ(imm.Series, "@");
    EXPECT_EQ(imm.Reaction, "@");

    TJOVSkin skin;
    skin.SetFromString("SK^7^^PPD^^^^^^");
    EXPECT_EQ(skin.Results, "@");
    EXPECT_EQ(skin.Reading, "0") << "an empty reading keeps the cleared one";
    EXPECT_EQ(skin.DTRead, 0);
    EXPECT_EQ(skin.DTGiven, 0);

    TJOVDiag diag;
    // Field five is the primary mark and field seven the problem-list mark. The text in field ten
    // lands in OldComment.
    diag.SetFromString("POV^F32.9^^Depression^1^10001^1^^^loaded");
    EXPECT_TRUE(diag.Primary);
    EXPECT_TRUE(diag.AddProb);
    EXPECT_EQ(diag.OldComment, "loaded");
    EXPECT_EQ(diag.fProvider, 0) << "never read";

    // These three kinds keep their level or result in field five. Left empty in the reply, it must
    // be written back as @. The item class is chosen by the line's own tag, so one loop serves all
    // three.
    for (const char* line : {"PED^31^^Coping^^^^^^", "HF^12^^Tobacco^^^^^^", "XAM^4^^Mental^^^^^^"}) {
        std::unique_ptr<TJOVItem> item = TJOVItemClass::ForTag(QString(line).section('^', 0, 0)).Create();
        item->SetFromString(line);
        CommentNumber = 1;
        EXPECT_EQ(item->DelimitedStr().section('^', 4, 4), "@") << line;
    }
}

TEST_F(JOVItems, ShowTheirDetailsByTheNamesOfHalvodsCodeSets) {
    TJOVImm imm;
    imm.Narrative = "Influenza";
    imm.Series = "B";
    imm.Reaction = "1";
    imm.Contraindicated = true;
    // The details come first, one to a column, and the narrative last. Stored codes are shown by
    // name, so B gives BOOSTER and 1 gives FEVER, while a set contraindication shows as X.
    EXPECT_EQ(imm.ItemStr(), "BOOSTER^FEVER^X^Influenza");
    imm.Reaction = "@";
    imm.Contraindicated = false;
    EXPECT_EQ(imm.ItemStr(), "BOOSTER^^^Influenza") << "no value shows nothing";

    TJOVSkin skin;
    skin.Narrative = "PPD";
    skin.Results = "N";
    skin.Reading = "4";
    // The result is translated, but the reading is shown as it stands.
    EXPECT_EQ(skin.ItemStr(), "NEGATIVE^4^PPD");
    TJOVPat education;
    education.Narrative = "Coping skills";
    education.Level = "3";
    EXPECT_EQ(education.ItemStr(), "GOOD^Coping skills");
    TJOVHealth factor;
    factor.Narrative = "Current smoker";
    factor.Level = "H";
    EXPECT_EQ(factor.ItemStr(), "HEAVY/SEVERE^Current smoker");
    TJOVExams exam;
    exam.Narrative = "Depression screening";
    exam.Results = "A";
    EXPECT_EQ(exam.ItemStr(), "ABNORMAL^Depression screening");

    TJOVProc proc;
    proc.Narrative = "Therapeutic injection";
    proc.Quantity = 2;
    proc.Modifiers = "101;102;";
    // The text of each modifier follows a spaced dash, so cutting at the first one leaves the
    // quantity and narrative, and two modifiers give two dashes.
    EXPECT_EQ(proc.ItemStr().section(" - ", 0, 0), "2 times^Therapeutic injection");
    EXPECT_EQ(proc.ModText().count(" - "), 2);
    proc.Quantity = 1;
    proc.Modifiers.clear();
    // A quantity of 1 is not shown, but its column remains, hence the leading caret.
    EXPECT_EQ(proc.ItemStr(), "^Therapeutic injection");
}

TEST_F(JOVItems, AssignFromNothingSaysSoAndLeavesTheItem) {
    TJOVExams exam;
    exam.Code = "4";
    exam.Results = "N";
    exam.Assign(nullptr);
    EXPECT_EQ(Boxes, QStringList{"Error: Error assigning non existing object"});
    EXPECT_EQ(exam.Code, "4");
    EXPECT_EQ(exam.Results, "N");

    // The two providers differ so that a mix-up would show. Assign carries over the quantity and
    // both providers but not the old-procedure mark. CopyProc brings the ProcProvider and leaves
    // both Quantity and Provider as they were in the target.
    TJOVProc source;
    source.Code = "90853";
    source.Quantity = 2;
    source.ProcProvider = 10001;
    source.Provider = 10002;
    source.Modifiers = "123;";
    source.FIsOldProcedure = true;
    TJOVProc copy;
    copy.Assign(&source);
    EXPECT_EQ(copy.Quantity, 2);
    EXPECT_EQ(copy.ProcProvider, 10001);
    EXPECT_EQ(copy.Provider, 10002);
    EXPECT_FALSE(copy.FIsOldProcedure);
    TJOVProc dest;
    source.CopyProc(dest);
    EXPECT_EQ(dest.Quantity, 0) << "the procedure copy leaves the quantity";
    EXPECT_EQ(dest.Provider, 0);
    EXPECT_EQ(dest.ProcProvider, 10001);
    EXPECT_FALSE(dest.Empty());
}

TEST_F(JOVItems, ComeOfTheClassTheirTagNames) {
    // A plus, a minus or no sign behind the tag makes no difference to the class chosen.
    for (const char* tag : {"POV", "CPT+", "IMM-", "SK", "PED", "HF", "XAM", "GFIND"}) {
        std::unique_ptr<TJOVItem> item = TJOVItemClass::ForTag(tag).Create();
        ASSERT_TRUE(item) << tag;
        EXPECT_TRUE(item->ClassType() == TJOVItemClass::ForTag(tag)) << tag;
    }
    // Provider and comment lines are no items, so their tags give a class value that tests false.
    EXPECT_FALSE(TJOVItemClass::ForTag("PRV"));
    EXPECT_FALSE(TJOVItemClass::ForTag("COM"));
}

} // namespace
