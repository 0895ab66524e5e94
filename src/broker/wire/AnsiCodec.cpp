#include "AnsiCodec.h"

#include <array>

namespace {

// 0x80..0x9F. The five bytes Windows-1252 leaves undefined stand for the C1 controls of the same
// number, as the workstation's own conversion does, so that no byte is lost.
constexpr std::array<char16_t, 32> kHighBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char EncodeUnit(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (size_t i = 0; i < kHighBlock.size(); ++i)
        if (kHighBlock[i] == u)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

QByteArray ToAnsi(QStringView Text) {
    QByteArray bytes(Text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < Text.size(); ++i)
        bytes[i] = EncodeUnit(Text[i].unicode());
    return bytes;
}

QString FromAnsi(QByteArrayView Bytes) {
    QString text(Bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < Bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(Bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHighBlock[b - 0x80]) : QChar(b);
    }
    return text;
}
