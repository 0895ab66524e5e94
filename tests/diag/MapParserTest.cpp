/*
 * Parses a small hand-written map file and checks what the parser answers for single addresses.
 * The first test writes the map to a temporary directory, loads it and runs a table of addresses
 * through one lookup call, comparing unit, routine and line. The table's addresses include the
 * segment base, so 0x1055 is offset 0x55 in the map text. The second test feeds in maps that must
 * be refused.
 */
#include "diag/MapParser.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Segment 1 runs from 0x1000 to 0x1FFF; unit "pieces" covers 0x1000-0x10FF, "other" 0x1100-0x117F.
const char* const kMap = R"( Start         Length     Name                   Class
 0001:00001000 00001000H .text                   CODE

Detailed map of segments

 0001:00000000 00000100 C=CODE S=.text G=(none) M=pieces ACBP=A9
 0001:00000100 00000080 C=CODE S=.text G=(none) M=other ACBP=A9

  Address         Publics by Value

 0001:00000010       Alpha(int)
 0001:00000050       Beta
 0001:00000120       operatorˆ(V, V)


Line numbers for pieces(pieces.cpp) segment .text

    10 0001:00000000    11 0001:00000010

    12 0001:00000050    13 0001:00000060

Line numbers for other(other.cpp) segment .text

    20 0001:00000120

Bound resource files
)";

// The file object is destroyed on return, which flushes and closes it before a parser opens the
// path. A second call with the same directory overwrites the first map.
QString WriteMap(const QTemporaryDir& Dir, const QString& Text) {
    const QString path = Dir.filePath(QStringLiteral("fixture.map"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Text.toUtf8());
    return path;
}

// Expected answers are UTF-8 text, the line included, because a lookup without a line answers
// "-1".
struct LookupCase {
    uint32_t Address;
    const char* Unit;
    const char* Method;
    const char* Line;
};

TEST(MapParserTest, LooksUpUnitRoutineAndLine) {
    QTemporaryDir dir;
    TMapParser map(WriteMap(dir, QString::fromUtf8(kMap)));
    ASSERT_TRUE(map.MapLoaded());
    const LookupCase cases[] = {
        {0x1055, "pieces", "Beta", "12"},
        {0x10FF, "pieces", "Beta", "13"},
        // The pair at segment 1's start ended its line: line 11 was never read.
        {0x1015, "pieces", "Alpha(int)", "-1"},
        {0x1005, "pieces", "*** Unknown ***", "-1"},
        // The last routine and the last line end at the segment's end.
        {0x1170, "other", "operatorˆ(V, V)", "20"},
        {0x1180, "NA", "*** Unknown ***", "-1"},
        {0x0FFF, "NA", "*** Unknown ***", "-1"},
        {0x7FFFFFFF, "NA", "*** Unknown ***", "-1"},
    };
    for (const LookupCase& c : cases) {
        QString unit, method, line;
        map.LookupInMap(c.Address, unit, method, line);
        EXPECT_EQ(unit, QString::fromUtf8(c.Unit)) << std::hex << c.Address;
        EXPECT_EQ(method, QString::fromUtf8(c.Method)) << std::hex << c.Address;
        EXPECT_EQ(line, QString::fromUtf8(c.Line)) << std::hex << c.Address;
    }
}

TEST(MapParserTest, IncompleteOrMissingMapIsNotLoaded) {
    QTemporaryDir dir;
    QString text = QString::fromUtf8(kMap);
    // Only the closing line is taken out, so a refusal can come from nothing but its absence.
    text.remove(QStringLiteral("Bound resource files"));
    EXPECT_FALSE(TMapParser(WriteMap(dir, text)).MapLoaded());
    EXPECT_FALSE(TMapParser(dir.filePath(QStringLiteral("missing.map"))).MapLoaded());
    EXPECT_FALSE(TMapParser(WriteMap(dir, QStringLiteral("no segments here\n"))).MapLoaded());
}

} // namespace
