/*
 * Checks the vitals rules without a window or a server: conversion to the units sent, the upload's
 * lines, the display text, the check of an entry, the lookup tables and the check for a future
 * date. Most tests run a table of inputs and expected results through one function. Where a rule
 * needs the server or the user, a small recorder supplies callbacks that give scripted answers and
 * note what was asked. Cases that format or convert figures are also run under a decimal comma,
 * which must not change the text.
 */
#include "encounter/uVitals.h"

#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <optional>
#include <tuple>

namespace {

using T = TVitalType;

// Each row: type, value and unit as typed -> what goes to the server.
struct ConversionCase {
    T Type;
    QString Value, Unit;
    QString SentValue, SentUnit;
};

// Temperatures are rounded to two decimals, heights and weights to three, and trailing zeros are
// dropped: 180 cm / 2.54 is 70.8661 and gives "70.866". A unit matches in either case, as the
// second row shows.
const ConversionCase kConversions[] = {
    {T::Temperature, "37", "C", "98.6", "F"},
    {T::Temperature, "37", "c", "98.6", "F"},
    {T::Height, "180", "CM", "70.866", "IN"},
    {T::Weight, "70", "KG", "154", "LB"},
    // Halves go to the even neighbour: 98.645, 1.0005 and 0.2805 exactly.
    {T::Temperature, "37.025", "C", "98.64", "F"},
    {T::Height, "2.54127", "CM", "1", "IN"},
    {T::Weight, "0.1275", "KG", "0.28", "LB"},
    // Nothing but a number above 0 is converted, and then the unit stays too.
    {T::Temperature, "-5", "C", "-5", "C"},
    {T::Temperature, "0", "C", "0", "C"},
    {T::Temperature, "abc", "C", "abc", "C"},
    {T::Weight, "70,5", "KG", "70,5", "KG"},
    {T::Temperature, "98.6", "F", "98.6", "F"},
    {T::Pulse, "72", "", "72", ""},
};

TEST(VitalConversion, GivesTheServersUnitsOnlyForAPositiveNumber) {
    for (const ConversionCase& c : kConversions) {
        for (const bool comma : {false, true}) {
            // Holds the comma locale for one pass of the loop only, so the next pass begins
            // without it.
            std::optional<CommaLocale> locale;
            if (comma)
                locale.emplace();
            // Copies, because the conversion changes both the value and the unit in place.
            QString value = c.Value, unit = c.Unit;
            ConvertVitalForUpload(c.Type, value, unit);
            EXPECT_EQ(value, c.SentValue) << c.Value.toStdString() << ' ' << c.Unit.toStdString() << " comma " << comma;
            EXPECT_EQ(unit, c.SentUnit) << c.Value.toStdString() << ' ' << c.Unit.toStdString() << " comma " << comma;
        }
    }
}

// Mixes metric and server units: weight and temperature need converting, height does not. The
// fields are filled in a different order from the upload's, so the order of the lines cannot come
// from here.
TVitalEntries EveryEntry() {
    TVitalEntries entries;
    entries.BP = "120/80";
    entries.Pain = "3";
    entries.WeightUnit = "KG";
    entries.Weight = "70";
    entries.HeightUnit = "IN";
    entries.Height = "70";
    entries.Pulse = "72";
    entries.Resp = "16";
    entries.TempUnit = "C";
    entries.Temp = "37";
    return entries;
}

// The visit lines carry time, patient and location. In a vital's line the value is the fifth
// piece, the provider the sixth, the unit the seventh and the time the eighth; the pain line has
// one more empty piece, so its time is the ninth.
TEST(VitalsUpload, HoldsTheVisitThenEveryVitalInItsOrder) {
    const QStringList expected{
        "VST^DT^3261226.143",
        "VST^PT^100001",
        "VST^HL^2002",
        "VIT^BP^^^120/80^10123^^3261226.143",
        "VIT^TMP^^^98.6^10123^F^3261226.143",
        "VIT^RS^^^16^10123^^3261226.143",
        "VIT^PU^^^72^10123^^3261226.143",
        "VIT^HT^^^70^10123^IN^3261226.143",
        "VIT^WT^^^154^10123^LB^3261226.143",
        "VIT^PN^^^3^10123^^^3261226.143",
    };
    for (const bool comma : {false, true}) {
        std::optional<CommaLocale> locale;
        if (comma)
            locale.emplace();
        TStringList upload;
        // A line already in the list must be gone afterwards: building starts from an empty list.
        upload.Add("left over");
        BuildVitalsUpload(upload, EveryEntry(), "100001", 2002, 10123, 3261226.143);
        EXPECT_EQ(upload.ToQStringList(), expected) << "comma " << comma;
    }
}

TEST(VitalsUpload, AnEmptyValueGivesNoLineWhateverItsUnit) {
    TVitalEntries entries;
    // A unit is set but no temperature, as when the unit box keeps its default. The result must
    // have no TMP line.
    entries.TempUnit = "C";
    entries.Pulse = "72";
    TStringList upload;
    BuildVitalsUpload(upload, entries, "100001", 2002, 10123, 3261226.143);
    EXPECT_EQ(upload.ToQStringList(), (QStringList{"VST^DT^3261226.143", "VST^PT^100001", "VST^HL^2002",
                                                   "VIT^PU^^^72^10123^^3261226.143"}));
}

TEST(VitalValueText, ShowsBothUnitSystemsForAFigure) {
    // The figure given keeps its own digits, while the converted one is shown with one decimal:
    // "98.6" gives 37.0, but "37" in C stays 37. An empty unit means the server's own. Zero, plain
    // text and vitals without two unit systems come back unchanged.
    const std::tuple<QString, T, QString, QString> cases[] = {
        {"98.6", T::Temperature, "", "98.6 F (37.0 C)"},
        {"37", T::Temperature, "c", "98.6 F (37 C)"},
        {"70", T::Height, "", "70 in [177.8 cm)"},
        {"180", T::Height, "CM", "70.9 in [180 cm)"},
        {"154", T::Weight, "", "154 lb (70.0 kg)"},
        {"70", T::Weight, "KG", "154.0 lb (70 kg)"},
        {"0", T::Temperature, "", "0"},
        {"abc", T::Height, "", "abc"},
        {"120/80", T::BloodPressure, "", "120/80"},
        {"3", T::Pain, "", "3"},
    };
    const CommaLocale comma; // the figures sit beside the server's, which use "."
    for (const auto& [value, type, unit, shown] : cases)
        EXPECT_EQ(FormatVitalValue(value, type, unit), shown) << value.toStdString();
}

// Plays the server's part in the check of an entry. The callback holds a pointer to the recorder,
// so the recorder must live as long as the callback is used.
struct RateCheckRecorder {
    bool Answer = true;
    QStringList Asked;
    TVitalRateCheck Check() {
        return [this](const QString& code, const QString& value, const QString& unit) {
            Asked << code + u'|' + value + u'|' + unit;
            return Answer;
        };
    }
};

TEST(VitalEntryCheck, RefusesWhatCannotBeSentAndAsksTheServerTheRest) {
    // type, value, unit, the server's answer -> refused, what the server was asked
    const std::tuple<T, QString, QString, bool, bool, QString> cases[] = {
        {T::Pain, "anything", "", false, false, ""},
        {T::Unknown, "1", "", true, true, ""},
        {T::Temperature, "", "C", false, false, ""},
        {T::Temperature, "37", "C", true, false, "TMP|37|C"},
        {T::Temperature, "130", "F", false, true, "TMP|130|F"},
        {T::Temperature, "-5", "C", true, true, ""},
        {T::Temperature, "abc", "C", true, true, ""},
        {T::Weight, "0", "KG", true, true, ""},
        {T::Weight, "70a", "LB", true, true, ""},
        {T::Height, "70 cm", "IN", true, true, ""},
        {T::Height, "70", "IN", true, false, "HT|70|IN"},
        {T::BloodPressure, "120/80", "", true, false, "BP|120/80|"},
    };
    for (const auto& [type, value, unit, answer, refused, asked] : cases) {
        // A new recorder for each case keeps the questions of one out of the next.
        RateCheckRecorder server;
        server.Answer = answer;
        EXPECT_EQ(ValidateVitalEntry(type, value, unit, server.Check()), refused) << value.toStdString();
        // A second question would add a comma and more text, so this also shows that the server is
        // asked at most once.
        EXPECT_EQ(server.Asked.join(u','), asked) << value.toStdString();
    }
}

// Vitals with a choice of unit mention the unit in their message; the others speak of a reading.
TEST(VitalEntryCheck, NamesTheRefusedVital) {
    EXPECT_EQ(InvalidVitalMessage(T::Temperature), "Invalid Temperature - check rate and unit.");
    EXPECT_EQ(InvalidVitalMessage(T::Height), "Invalid Height - check rate and unit.");
    EXPECT_EQ(InvalidVitalMessage(T::Weight), "Invalid Weight - check rate and unit.");
    EXPECT_EQ(InvalidVitalMessage(T::Pulse), "Invalid Pulse reading entered.");
    EXPECT_EQ(InvalidVitalMessage(T::BloodPressure), "Invalid Blood Pressure reading entered.");
}

TEST(VitalTables, TagsAndReplyCodesSelectTheirTypes) {
    // Indexed by tag. Temperature, height and weight each answer to two tags, for example 2 and 7
    // for temperature, and the tags 0 and 11 at either end select no type.
    const T byTag[] = {T::Unknown,     T::BloodPressure, T::Temperature, T::Respiration,
                       T::Pulse,       T::Height,        T::Weight,      T::Temperature,
                       T::Height,      T::Weight,        T::Pain,        T::Unknown};
    for (int tag = 0; tag < 12; ++tag)
        EXPECT_EQ(VitalTypeOfTag(tag), byTag[tag]) << tag;
    const std::pair<QString, T> codes[] = {{"T", T::Temperature}, {"P", T::Pulse},  {"R", T::Respiration},
                                           {"BP", T::BloodPressure}, {"HT", T::Height}, {"WT", T::Weight},
                                           {"PN", T::Pain},          {"XX", T::Unknown}, {"", T::Unknown}};
    for (const auto& [code, type] : codes)
        EXPECT_EQ(VitalTypeOfReplyCode(code), type) << code.toStdString();
}

TEST(VitalTables, PainScaleRunsFromNoPainToUnableToRespond) {
    const QStringList lines = PainScaleLines();
    // Twelve lines: the scores 0 to 10, where index and score agree, and then 99.
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines.first(), "0^  - no pain");
    EXPECT_EQ(lines[2], "2^");
    EXPECT_EQ(lines[9], "9^");
    EXPECT_EQ(lines[10], "10^  - worst imaginable");
    EXPECT_EQ(lines.last(), "99^ - unable to respond");
}

TEST(HeightText, FeetAndInchesBecomeInchesAndOtherTextStays) {
    // Feet count twelve inches each, so 6' is 72. A closing inch mark or space is dropped. Text
    // that is not a height, such as "70 cm", is left alone, and the check of the entry then
    // refuses it.
    const std::pair<QString, QString> cases[] = {
        {"5'10\"", "70"}, {"5' 10\"", "70"}, {"5'10.5\"", "70.5"}, {"6'", "72"},
        {"70", "70"},     {"70\"", "70"},    {"70.5 ", "70.5"},    {"", ""},
        {"70 cm", "70 cm"}, {"5ft", "5ft"},
    };
    for (const auto& [typed, parsed] : cases)
        EXPECT_EQ(ParseHeight(typed), parsed) << typed.toStdString();
}

TEST(UnitCompletion, FindsTheEntryOrEmpties) {
    const QStringList weight{"LB", "KG"};
    // Case does not matter, and "xk" still finds KG although it begins with another letter. Empty
    // text stays empty and does not fall to the first unit.
    const std::pair<QString, QString> cases[] = {
        {"k", "KG"}, {"kg", "KG"}, {"L", "LB"}, {"xk", "KG"}, {"x", ""}, {"", ""},
    };
    for (const auto& [typed, shown] : cases)
        EXPECT_EQ(CompleteUnit(weight, typed), shown) << typed.toStdString();
    EXPECT_EQ(CompleteUnit({"F", "C"}, "c"), "C");
}

// Scripted answers to the date questions: each Yes/No in turn, each picked date in turn.
struct DatePromptScript {
    // Dec 26 2026 at 12:00, a fixed clock that makes past and future certain in the tests below.
    TTBDateTime Now = 3261226.12;
    QList<bool> Answers;
    QList<TTBDateTime> Picks;
    QStringList Asked;
    int Shown = 0;
    // The three callbacks give the time, ask a Yes/No question and pick a date. They use this
    // object, so it must outlive them, and the lists must hold an entry for each question and
    // dialog, since takeFirst needs a list that is not empty.
    TVitalsDatePrompts Prompts() {
        return {[this] { return Now; },
                [this](const QString& caption, const QString& text) {
                    Asked << caption + u'|' + text;
                    return Answers.takeFirst();
                },
                [this](TTBDateTime& date) {
                    ++Shown;
                    date = Picks.takeFirst();
                }};
    }
};

TEST(VitalsDate, APastDatePassesAtOnce) {
    DatePromptScript user;
    // 10:00, two hours before the scripted clock. With no answers scripted, any question would be
    // an error.
    TTBDateTime date = 3261226.1;
    EXPECT_TRUE(CheckVitalsDate(date, false, user.Prompts()));
    EXPECT_TRUE(user.Asked.isEmpty());
    EXPECT_EQ(user.Shown, 0);
}

TEST(VitalsDate, AFutureDateAsksUntilItIsPastOrTheUserGivesUp) {
    DatePromptScript user;
    user.Answers = {true, true};
    // The start at 13:00 lies after the clock's 12:00, so the first Yes leads to the 27th at
    // 09:00. That is still in the future and takes the second Yes, which leads to the 26th at
    // 10:00 and ends the loop.
    user.Picks = {3261227.09, 3261226.1};
    TTBDateTime date = 3261226.13;
    EXPECT_TRUE(CheckVitalsDate(date, false, user.Prompts()));
    EXPECT_EQ(date, 3261226.1);
    ASSERT_EQ(user.Asked.size(), 2);
    EXPECT_EQ(user.Asked.first(),
              "Invalid Vital Entry Date/Time|Vital sign Date/Time entered (Dec 26 2026 13:00) cannot be in the "
              "future.\r\nIf you do not change the entered date/time vitals information will be lost.\r\nDo you "
              "want to enter a new Date/Time?");
    // The second question names the newly picked date, not the one the check began with.
    EXPECT_TRUE(user.Asked[1].contains("(Dec 27 2026 09:00)"));

    DatePromptScript givesUp;
    givesUp.Answers = {false};
    // Set again because the call above replaced it with the picked date.
    date = 3261226.13;
    EXPECT_FALSE(CheckVitalsDate(date, false, givesUp.Prompts()));
    EXPECT_EQ(givesUp.Shown, 0);
}

// With the second argument true the dialog opens once even though the date is already past, and
// the picked date is then checked without a question.
TEST(VitalsDate, AskingFirstShowsTheDialogBeforeAnyCheck) {
    DatePromptScript user;
    user.Picks = {3261226.1};
    TTBDateTime date = 3261226.1;
    EXPECT_TRUE(CheckVitalsDate(date, true, user.Prompts()));
    EXPECT_EQ(user.Shown, 1);
    EXPECT_TRUE(user.Asked.isEmpty());
}

} // namespace
