#include "Crc32.h"

#include <QFile>
#include <array>

namespace {

constexpr std::array<uint32_t, 256> Crc32Table = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

constexpr qint64 BlockSize = 16383;

} // namespace

uint32_t CRC32ForFile(const QString& FileName) {
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    uint32_t crc = 0xFFFFFFFFu;
    while (!file.atEnd()) {
        const QByteArray block = file.read(BlockSize);
        if (block.isEmpty())
            return 0; // a read error: no sum rather than the sum of part of the file
        for (const char byte : block)
            crc = Crc32Table[(crc ^ static_cast<uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    }
    return ~crc; // 0 for an empty file
}
