#include "broker/wire/AnsiCodec.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(AnsiCodec, WesternTextBecomesOneBytePerCharacter) {
    EXPECT_EQ(ToAnsi(QString::fromUtf8("Café €5 “ok”")), QByteArray("Caf\xE9 \x80" "5 \x93ok\x94"));
    EXPECT_EQ(FromAnsi(QByteArray("Caf\xE9 \x80" "5")), QString::fromUtf8("Café €5"));
}

TEST(AnsiCodec, UnrepresentableCharactersBecomeOneQuestionMarkPerUnit) {
    // A character outside the basic plane is two units and stays two bytes, so lengths still agree.
    EXPECT_EQ(ToAnsi(QString::fromUtf8("a\u4E2Db\U0001F600")), QByteArray("a?b??"));
}

TEST(AnsiCodec, EveryByteSurvivesTheRoundTrip) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(ToAnsi(FromAnsi(all)), all);
}
