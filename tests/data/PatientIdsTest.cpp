// The identifier checks and forms of the patient look-up.
#include "data/PatientIds.h"

#include <gtest/gtest.h>

namespace {

// Short means four digits with at most one letter before them. Full means nine digits, plain or
// dashed as 3-2-4, with at most one P after them in either case. Wrong grouping, as in
// "123-456-789", is neither, and so is an empty text.
TEST(PatientIds, ShortAndFullIdentifiers) {
    const struct {
        QString Id;
        bool Short;
        bool Full;
    } cases[] = {
        {"1234", true, false},          {"A1234", true, false},         {"a1234", true, false},
        {"12345", false, false},        {"AB123", false, false},        {"123456789", false, true},
        {"123456789p", false, true},    {"123-45-6789", false, true},   {"123-45-6789P", false, true},
        {"12345678", false, false},     {"123-456-789", false, false},  {"1234567890", false, false},
        {"123-45-6789PP", false, false}, {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PatientIdShortValid(c.Id), c.Short) << c.Id.toStdString();
        EXPECT_EQ(PatientIdFullValid(c.Id), c.Full) << c.Id.toStdString();
    }
}

TEST(PatientIds, SocialSecurityNumbersAndDatesAsTheListsShowThem) {
    EXPECT_EQ(FormatSSN("123456789"), "123-45-6789");
    EXPECT_EQ(FormatSSN("123456789P"), "123-45-6789P");
    // Eight digits do not make a number to format, so the text comes back unchanged rather than
    // half dashed.
    EXPECT_EQ(FormatSSN("12345678"), "12345678");
    EXPECT_TRUE(LooksLikeSSN("123456789P"));
    EXPECT_FALSE(LooksLikeSSN("12345678P"));
    EXPECT_FALSE(LooksLikeSSN("123456789PP"));
    // Seven digits pass as a date; a time part or a missing digit makes it fail.
    EXPECT_TRUE(LooksLikeTBDate("2350704"));
    EXPECT_FALSE(LooksLikeTBDate("2350704.1"));
    EXPECT_FALSE(LooksLikeTBDate("235070"));
}

} // namespace
