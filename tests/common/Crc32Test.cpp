#include "common/Crc32.h"

#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(Crc32, KnownFilesGiveTheStandardSum) {
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    QByteArray blocks; // spans three read blocks, so the sum must carry across them
    for (int i = 0; i < 40000; ++i)
        blocks.append(static_cast<char>((i * 7 + 3) % 256));
    EXPECT_EQ(CRC32ForFile(write("abc", "abc")), 0x352441C2u);
    EXPECT_EQ(CRC32ForFile(write("blocks", blocks)), 0xB2FD1236u); // as zlib sums it
    EXPECT_EQ(CRC32ForFile(write("empty", "")), 0u);
    EXPECT_EQ(CRC32ForFile(dir.filePath("missing")), 0u);
}
