/*
 * Checks text helpers that pick characters, change case, replace characters, wrap lines and read
 * numbers. Most tests run one function over a table of inputs and expected results. Two use a
 * sorted list, whose flag has to survive the conversion even when a listener throws. Wrapping is
 * measured first with one unit per character, so that the expected breaks can be counted by hand,
 * and then with a real font.
 */
#include "common/TextHelpers.h"

#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>

namespace {

// Positions count from 1, and any position outside the text, 0 and negative ones included, gives
// the null character.
TEST(TextHelpers, CharAtAndRemoveChar) {
    const struct {
        QString text;
        int position;
        QChar expected;
    } charCases[] = {
        {"abc", 1, u'a'}, {"abc", 3, u'c'}, {"abc", 0, u'\0'},
        {"abc", 4, u'\0'}, {"abc", -1, u'\0'}, {"", 1, u'\0'},
    };
    for (const auto& c : charCases)
        EXPECT_EQ(CharAt(c.text, c.position), c.expected) << qPrintable(c.text) << " at " << c.position;

    EXPECT_EQ(RemoveChar("a^b^^c", u'^'), "abc");
    EXPECT_EQ(RemoveChar("^^^", u'^'), "");
    EXPECT_EQ(RemoveChar("abc", u'^'), "abc");
}

// The first character is copied as it stands, so "smith" keeps its small s while the words after
// "-", "/" and a blank get a capital. After an apostrophe a letter becomes a capital, except an S
// with no letter behind it: JOHN'S gives John's, but O'SULLIVAN gives O'Sullivan. With
// noExceptions set, words such as IV are treated like any other.
TEST(TextHelpers, ToMixedCase) {
    const struct {
        QString text;
        bool noExceptions;
        QString expected;
    } cases[] = {
        {"SMITH,JOHN Q", false, "Smith,John Q"},
        {"O'BRIEN", false, "O'Brien"},
        {"JOHN'S BOOK", false, "John's Book"},
        {"DON'S", false, "Don's"},
        {"O'SULLIVAN", false, "O'Sullivan"},  // 'S starts a name when a letter follows
        {"ROOM IV", false, "Room IV"},
        {"ROOM IV", true, "Room Iv"},
        {"WARD III", false, "Ward III"},     // "II" must not claim the start of "III"
        {"WARD IVY", false, "Ward Ivy"},     // an exception word only when no letter follows
        {"ROOM IV-2", false, "Room IV-2"},
        {"IV CLINIC", false, "Iv Clinic"},   // no blank before it at the very start
        {"CLINIC -KW", false, "Clinic -KW"},
        {"ward ii", false, "ward II"},       // exceptions are found without regard to case
        {"smith-jones/van der", false, "smith-Jones/Van Der"},
        {"JOSÉ ÁLVAREZ", false, "José Álvarez"},
        {"", false, ""},
        {"A", false, "A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToMixedCase(c.text, c.noExceptions), c.expected) << qPrintable(c.text);
}

TEST(TextHelpers, ToMixedCaseListRestoresSortedFlag) {
    TStringList list;
    list.SetSorted(true);
    list.Assign(QStringList{"SMITH,JOHN", "ADAMS,ANN IV"});
    ToMixedCaseList(list);
    EXPECT_TRUE(list.Sorted());
    EXPECT_EQ(list.ToQStringList(), (QStringList{"Adams,Ann IV", "Smith,John"}));
}

TEST(TextHelpers, ToMixedCaseListRestoresSortedFlagWhenAnExceptionPasses) {
    TStringList list;
    list.SetSorted(true);
    list.Assign(QStringList{"B", "A"});
    bool thrown = false;
    // Set after the list is filled, so that loading it does not throw. Only the first change
    // throws; later ones, such as any raised while the flag is put back, pass, and the first
    // exception is the one that arrives.
    list.OnChange = [&thrown](TStringList&) {
        if (!std::exchange(thrown, true))
            throw std::runtime_error("listener failed");
    };
    EXPECT_THROW(ToMixedCaseList(list), std::runtime_error);
    EXPECT_TRUE(list.Sorted());
}

// A tab fills up to the next multiple of tabWidth: after "ab" with a width of 4 it adds two
// blanks, and after eight characters with a width of 8 it adds eight. CR and LF each become a
// blank, and blanks at the end shrink to one, so "x\r\n" gives "x ". The literal with \x1B is
// split in two because a hex escape would otherwise take in the b that follows.
TEST(TextHelpers, FilteredText) {
    const struct {
        QString text;
        int tabWidth;
        QString expected;
    } cases[] = {
        {"a\tb", 8, "a       b"},
        {"\tb", 8, "        b"},
        {"abcdefgh\tb", 8, "abcdefgh        b"},  // a full tab stop when already on one
        {"ab\tc", 4, "ab  c"},
        {"x\r\n", 8, "x "},
        {"x\r\ny", 8, "x  y"},
        {"a" + QString(QChar(150)) + "b", 8, "a?b"},
        {"a" + QString(QChar(160)) + "b", 8, "a b"},
        {"caf\u00E9\x7F", 8, "caf\u00E9\x7F"},
        {"a\x01\x1B" "b", 8, "ab"},
        {"a   ", 8, "a "},
        {"\t", 8, " "},
        {"don\u2019t \u201Cgo\u201D \u2013 wait\u2026", 8, "don't \"go\" - wait..."},
        {"\u4E2D \u20AC \U0001F600", 8, "? ? ?"},  // one "?" for a surrogate pair
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilteredText(c.text, c.tabWidth), c.expected) << qPrintable(c.text);
}

// Measures a string by its number of characters, so the widths in the cases are character counts.
QStringList Wrapped(const QString& text, int width) {
    const auto lines = WrapToWidth(
        text, width, [](const QString& s) { return static_cast<int>(s.size()); }, WrapBreakBefore,
        WrapBreakAfter);
    return lines->ToQStringList();
}

// A blank is put in after a break character such as "-", so "a-b" becomes "a- b". That takes four
// units, so at width 3 it splits into "a-" and "b". A word longer than the width is not cut but
// gets a line of its own. Tabs, CRs and repeated blanks shrink to one blank, while a line feed
// stays in the text.
TEST(TextHelpers, WrapToWidthOnePixelPerCharacter) {
    const struct {
        QString text;
        int width;
        QStringList expected;
    } cases[] = {
        {"", 10, {}},
        {" \t\r ", 10, {}},
        {"a-b", 10, {"a- b"}},
        {"a-b", 3, {"a-", "b"}},
        {"the quick brown fox", 10, {"the quick", "brown fox"}},
        {"ab cd", 5, {"ab cd"}},  // exactly Width still fits
        {"ab cd", 4, {"ab", "cd"}},
        {"abcdefghijkl xy", 5, {"abcdefghijkl", "xy"}},
        {"xy abcdefghijkl", 5, {"xy", "abcdefghijkl"}},
        {"a    b\tc\rd", 20, {"a b c d"}},
        {"a\nb", 20, {"a\nb"}},
        {"say (hi) now", 20, {"say (hi) now"}},
        {"x/y,z", 20, {"x/ y, z"}},
        {"\"hi\" it's", 20, {"\"hi\" it' s"}},
        {"-5 [note]", 20, {"-5 [note]"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Wrapped(c.text, c.width), c.expected) << qPrintable(c.text) << " at " << c.width;
}

TEST(TextHelpers, WrapToWidthMeasuresWithFontMetrics) {
    const QFontMetrics metrics{QFont()};
    // Taking the width from a sample text keeps the test independent of the installed font. It has
    // to be wider than each single word below, because an overlong word would stay whole and
    // exceed the limit.
    const int width = metrics.horizontalAdvance("wide enough line");
    const auto lines = WrapToWidth("one two three four five six seven eight nine ten", width, metrics,
                                   WrapBreakBefore, WrapBreakAfter);
    ASSERT_GT(lines->Count(), 1);
    for (const QString& line : lines->ToQStringList())
        EXPECT_LE(metrics.horizontalAdvance(line), width) << qPrintable(line);
}

TEST(TextHelpers, StrToFloatDefReadsServerNumbers) {
    // An expected -1 is the default passed in, meaning that the text was refused. Blanks around a
    // number are accepted, but a comma spoils the whole text, even as a thousands separator.
    const struct {
        QString text;
        double expected;
    } cases[] = {
        {"3.5", 3.5}, {"-0.25", -0.25}, {"3190415.1430", 3190415.143}, {"1E3", 1000},
        {" 42 ", 42}, {"3,5", -1},      {"1,000", -1},                  {"", -1},
        {"abc", -1},  {"12abc", -1},    {"nan", -1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(StrToFloatDef(c.text, -1), c.expected) << qPrintable(c.text);
}

TEST(TextHelpers, StrToFloatDefIgnoresTheUserLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const double dot = StrToFloatDef("3.5", -1);
    const double comma = StrToFloatDef("3,5", -1);
    // The old default is put back before the checks, so that a failing check reports under it and
    // later tests are not left with German numbers.
    QLocale::setDefault(saved);
    EXPECT_DOUBLE_EQ(dot, 3.5);
    EXPECT_DOUBLE_EQ(comma, -1);
}

} // namespace
