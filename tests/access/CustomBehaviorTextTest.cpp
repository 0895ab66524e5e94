/*
 * Checks the text form of a TCustomBehavior: the type and the two texts in a row, each led by its
 * length. Encoding must refuse a part above 255 characters, the most two hexadecimal digits can
 * count, and decoding must refuse text that does not split into exactly three parts.
 */
#include "access/CustomBehaviorText.h"
#include "platform/Exception.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QString MessageOfDecoding(const QString& Text) {
    try {
        DecodeCustomBehavior(Text);
        return {};
    } catch (const Exception& e) {
        return e.Message();
    }
}

} // namespace

TEST(CustomBehaviorText, EachPartGoesWithItsLengthInTwoUpperCaseHexDigits) {
    // The type is a part as well: "01" is its length and "2" its value. "0A" counts the ten
    // characters of TQLListBox.
    EXPECT_EQ(EncodeCustomBehavior({2, "TQLListBox", "ListBox"}), "012" "0A" "TQLListBox" "07" "ListBox");
    EXPECT_EQ(EncodeCustomBehavior({8, "", ""}), "018" "00" "00");
}

TEST(CustomBehaviorText, APartOf255CharactersIsTheLongestKept) {
    const TCustomBehavior longest{2, QString(255, u'x'), "Dialog"};
    EXPECT_EQ(DecodeCustomBehavior(EncodeCustomBehavior(longest)), longest);
    try {
        EncodeCustomBehavior({2, QString(256, u'x'), "Dialog"});
        FAIL() << "a part of 256 characters was kept";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "RegisterCustomBehavior parameter can not be more than 255 characters long");
    }
}

TEST(CustomBehaviorText, ReadingBackGivesTheThreePartsOrRefusesTheText) {
    EXPECT_EQ(DecodeCustomBehavior("013" "03" "abc" "00"), (TCustomBehavior{3, "abc", ""}));
    // "02" announces two characters, so the type read is "x7"; it gives 0 and no exception.
    EXPECT_EQ(DecodeCustomBehavior("02x7" "00" "00").BehaviorType, 0) << "a type that is no number";
    const QString corrupted = "Corrupted Custom Behavior";
    EXPECT_EQ(MessageOfDecoding("012" "03" "abc" "00" "left over"), corrupted);
    EXPECT_EQ(MessageOfDecoding("012" "05" "abc"), corrupted) << "a part shorter than its length";
    EXPECT_EQ(MessageOfDecoding("012" "03" "abc"), corrupted) << "only two parts";
    EXPECT_EQ(MessageOfDecoding("012" "zz" "abc" "00"), corrupted) << "a length that is no hexadecimal number";
}
