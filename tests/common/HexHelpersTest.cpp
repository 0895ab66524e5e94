/*
 * Checks the conversions between numbers and fixed-width upper-case hex text, in both directions,
 * and that malformed text raises EConvertError instead of giving a value.
 */
#include "common/HexHelpers.h"

#include "platform/Exception.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(HexHelpers, ValuesGoToUpperCaseDigitsAndBack) {
    EXPECT_EQ(HexByteTexts[0], "00");
    EXPECT_EQ(HexByteTexts[0xAB], "AB");
    struct Case {
        uint32_t value;
        const char* text;
    };
    // 0x0000ABCD shows that leading zeros are kept, as the text is always eight digits long.
    const Case cases[] = {{0, "00000000"}, {0x352441C2, "352441C2"}, {0xFFFFFFFF, "FFFFFFFF"}, {0x0000ABCD, "0000ABCD"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CardinalToHex8(c.value), c.text);
        EXPECT_EQ(Hex8ToCardinal(c.text), c.value) << c.text;
    }
    EXPECT_EQ(HexPairToByte("7Fzz"), 0x7F); // only the first two count
}

TEST(HexHelpers, TextThatIsNotUpperCaseHexIsRefused) {
    for (const char* bad : {"7f", "G0", "1"})
        EXPECT_THROW(HexPairToByte(bad), EConvertError) << bad;
    // Eight correct digits are required: lower case, a missing digit and a blank in the middle are
    // each refused.
    for (const char* bad : {"0000abcd", "1234567", "1234 678"})
        EXPECT_THROW(Hex8ToCardinal(bad), EConvertError) << bad;
}
