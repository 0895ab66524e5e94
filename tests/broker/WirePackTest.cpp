#include "broker/KOFWinsock.h"
#include "broker/Params.h"
#include "broker/wire/AnsiCodec.h"
#include "broker/wire/WirePack.h"

#include <gtest/gtest.h>

// Found by fuzzing halvod's parser (fuzz/corpus/request_parser/regression-name-of-133-bytes): a
// count of 128 to 159 was built as the character of that code, which the code page cannot hold,
// so the length byte went out as "?" and the server misread the rest of the message.
TEST(WirePack, EveryShortPackCountGoesOutAsItsOwnByte) {
    for (int count = 0; count <= 255; ++count) {
        const QByteArray bytes = ToAnsi(SPack(QString(count, u'x')));
        ASSERT_EQ(bytes.size(), count + 1);
        EXPECT_EQ(static_cast<unsigned char>(bytes[0]), count) << "count " << count;
    }
}

TEST(WirePack, AProcedureNameOf133CharactersKeepsItsLengthByte) {
    const QString name(133, u'A');
    TParams params(nullptr);
    const QByteArray bytes = ToAnsi(TKOFWinsock().BuildPar(1, name, params, "0"));
    EXPECT_EQ(bytes, QByteArray("[KOF]11502\x01" "0\x85") + ToAnsi(name) + QByteArray("54f\x04"));
}
