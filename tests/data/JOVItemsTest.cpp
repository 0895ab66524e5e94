// The encounter items' record lines, as the save list writes them and the encounter reply reads.
#include "ClinicalSession.h"

#include "data/JOVItems.h"

#include <functional>

namespace {

class JOVItems : public ClinicalSession {};

QString Line250(const QString& Head, int Length) {
    return Head.leftJustified(Length, u'x');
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
    proc.SetFromString("CPT^90853^GROUP^Group^^10001^^^2;25/123;59/456^??first? note");
    EXPECT_EQ(proc.Quantity, 1) << "an empty quantity is one";
    EXPECT_EQ(proc.ProcProvider, 10001);
    EXPECT_EQ(proc.Provider, 10001);
    EXPECT_EQ(proc.Modifiers, "123;456;");
    EXPECT_EQ(proc.Comment(), "first? note");
    EXPECT_EQ(proc.Category, "GROUP");

    proc.SetFromString("CPT^90853^^Group^x^y^^^z");
    EXPECT_EQ(proc.Quantity, 1);
    EXPECT_EQ(proc.ProcProvider, 0);
    EXPECT_EQ(proc.Provider, 0);
    EXPECT_EQ(proc.Modifiers, "");

    TJOVImm imm;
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
    diag.SetFromString("POV^F32.9^^Depression^1^10001^1^^^loaded");
    EXPECT_TRUE(diag.Primary);
    EXPECT_TRUE(diag.AddProb);
    EXPECT_EQ(diag.OldComment, "loaded");
    EXPECT_EQ(diag.fProvider, 0) << "never read";

    for (const char* line : {"PED^31^^Coping^^^^^^", "HF^12^^Tobacco^^^^^^", "XAM^4^^Mental^^^^^^"}) {
        std::unique_ptr<TJOVItem> item = TJOVItemClass::ForTag(QString(line).section('^', 0, 0)).Create();
        item->SetFromString(line);
        CommentNumber = 1;
        EXPECT_EQ(item->DelimitedStr().section('^', 4, 4), "@") << line;
    }
}

TEST_F(JOVItems, AssignFromNothingSaysSoAndLeavesTheItem) {
    TJOVExams exam;
    exam.Code = "4";
    exam.Results = "N";
    exam.Assign(nullptr);
    EXPECT_EQ(Boxes, QStringList{"Error: Error assigning non existing object"});
    EXPECT_EQ(exam.Code, "4");
    EXPECT_EQ(exam.Results, "N");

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
    for (const char* tag : {"POV", "CPT+", "IMM-", "SK", "PED", "HF", "XAM", "GFIND"}) {
        std::unique_ptr<TJOVItem> item = TJOVItemClass::ForTag(tag).Create();
        ASSERT_TRUE(item) << tag;
        EXPECT_TRUE(item->ClassType() == TJOVItemClass::ForTag(tag)) << tag;
    }
    EXPECT_FALSE(TJOVItemClass::ForTag("PRV"));
    EXPECT_FALSE(TJOVItemClass::ForTag("COM"));
}

} // namespace
