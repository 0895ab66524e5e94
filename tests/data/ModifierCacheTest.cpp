// The modifiers allowed per procedure code, kept for the run, and the default modifiers of the
// procedures page resolved into modifier numbers.
#include "EncounterSession.h"

#include "data/rJOV.h"

namespace {

class ModifierCache : public EncounterSession {};

TEST_F(ModifierCache, ACodesEntryNamesItsModifiersLinesAndIsAskedOnce) {
    // The entry holds the code, the number of its modifiers and their indexes in the common list
    // of known modifiers. Index 1 is 102, as ModifierIndex confirms below.
    EXPECT_EQ(CodeModifiers("96372"), "<@>96372;2;^0^1^");
    int mark = CallLogMark();
    EXPECT_EQ(CodeModifiers("96372"), "<@>96372;2;^0^1^");
    EXPECT_EQ(ModifierIndex("102"), 1);
    EXPECT_EQ(ModifierName("102"), "Distinct Procedural Service");
    EXPECT_EQ(ModifierCode("102"), "59");
    EXPECT_EQ(CallsSince(mark), QStringList());

    EXPECT_EQ(CodeModifiers("90853"), "<@>90853;2;^1^3^") << "102 is known already, 104 is new";
    mark = CallLogMark();
    // 103 belongs to neither code asked for so far, so this look-up costs one call. Indexes need
    // not follow on: 104 got 3 and 103 gets 5.
    EXPECT_EQ(ModifierIndex("103"), 5);
    EXPECT_EQ(CallsSince(mark), QStringList({"QLWJOV GETMOD"}));
}

TEST_F(ModifierCache, CommonModifiersOfSeveralCodesAndTheChosenOnes) {
    // The result is what all the codes allow, plus the chosen modifiers not yet in it, each as
    // number, name and code. Without a code only the chosen ones remain, and numbers nobody knows
    // are left out.
    const std::vector<std::tuple<const char*, QString, QString, QStringList>> cases = {
        {"two codes share one", "96372^90853", "", {"102^Distinct Procedural Service^59"}},
        {"a chosen one already in the set", "96372^90853", "102;", {"102^Distinct Procedural Service^59"}},
        {"a chosen one added",
         "96372^90853",
         "103",
         {"102^Distinct Procedural Service^59", "103^Bilateral Procedure^50"}},
        {"no code", "", "104;", {"104^Reduced Services^52"}},
        {"an unknown number", "^", "999;0;", {}},
    };
    for (const auto& [what, codes, chosen, expected] : cases) {
        SCOPED_TRACE(what);
        TStringList dest;
        // A leftover line shows that the list is cleared first, even where the result is empty.
        dest.Add("old");
        ListCommonModifiers(dest, codes, chosen);
        EXPECT_EQ(dest.ToQStringList(), expected);
    }
    EXPECT_EQ(ModifierIndex("999"), -1);
    EXPECT_EQ(ModifierName("999"), "");
}

TEST_F(ModifierCache, DefaultModifiersResolveIntoTheItemAndTheForm) {
    UsePatient(kAlpha);
    SetEncounterFormLocation(kTherapyClinic);
    TStringList sections;
    ListProcedureSections(sections);
    TStringList items;
    ListProceduresOfSection(items, 0);
    ASSERT_EQ(items[1], "96372^Therapeutic injection^96372^25;59^^2");

    QString iens;
    // Codes become numbers in the fourth piece, 25;59 to 101;102;, and the fifth is set to 1. That
    // mark stays with the form, so the second run below needs no call. Only the item asked for
    // changes.
    ResolveProcedureModifiers(items, 1, iens);
    EXPECT_EQ(iens, "101;102;");
    EXPECT_EQ(items[1], "96372^Therapeutic injection^96372^101;102;^1^2");
    EXPECT_EQ(items[0], "90853^Group psychotherapy^90853^^^1");

    TStringList again;
    ListProceduresOfSection(again, 0);
    EXPECT_EQ(again.ToQStringList(), items.ToQStringList()) << "the form keeps the resolved numbers";

    const int mark = CallLogMark();
    QString resolved;
    ResolveProcedureModifiers(again, 1, resolved);
    EXPECT_EQ(resolved, "101;102;");
    EXPECT_EQ(CallsSince(mark), QStringList());
}

// A default code the procedure does not allow is left out.
TEST_F(ModifierCache, AModifierCodeTheProcedureDoesNotAllowIsDropped) {
    CodeModifiers("96372"); // knows modifier 25, which 90853 does not allow
    TStringList items;
    // 25 is known by now, so it can be dropped only because 90853 does not allow it. 52 is allowed
    // and becomes 104.
    items.Add("90853^Group psychotherapy^90853^25;52^^");
    QString iens;
    ResolveProcedureModifiers(items, 0, iens);
    EXPECT_EQ(iens, "104;");
    EXPECT_EQ(items[0], "90853^Group psychotherapy^90853^104;^1^");
}

} // namespace
