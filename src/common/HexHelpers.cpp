/*
 * Converts between unsigned integers and fixed-width upper-case hexadecimal text. Writing joins
 * entries of a table with one text per byte value, while both readers go through one digit parser
 * that raises on bad input. The table is filled during static initialisation, so initialisers in
 * other source files must not rely on it.
 */
#include "HexHelpers.h"

#include "platform/Exception.h"

const std::array<QString, 256> HexByteTexts = [] {
    std::array<QString, 256> texts;
    for (int b = 0; b < 256; ++b)
        texts[b] = QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return texts;
}();

namespace {

// The value of the first Count characters of Text.
uint32_t HexDigits(const QString& Text, int Count) {
    const auto refuse = [&] {
        return EConvertError(QStringLiteral("'%1' is not a hexadecimal number of %2 digits").arg(Text).arg(Count));
    };
    if (Text.size() < Count)
        throw refuse();
    uint32_t value = 0;
    for (int i = 0; i < Count; ++i) {
        const char16_t c = Text.at(i).unicode();
        if (c >= u'0' && c <= u'9')
            value = value << 4 | (c - u'0');
        else if (c >= u'A' && c <= u'F')
            value = value << 4 | (c - u'A' + 10);
        else
            throw refuse();
    }
    // Each digit shifts the value four bits up: "1F" gives 1, then 1 * 16 + 15 = 31. Eight digits
    // fill the 32 bits exactly.
    return value;
}

} // namespace

QString CardinalToHex8(uint32_t Value) {
    return HexByteTexts[Value >> 24] + HexByteTexts[Value >> 16 & 0xFF] + HexByteTexts[Value >> 8 & 0xFF]
           + HexByteTexts[Value & 0xFF];
}

uint8_t HexPairToByte(const QString& Text) {
    return static_cast<uint8_t>(HexDigits(Text, 2));
}

uint32_t Hex8ToCardinal(const QString& Text) {
    return HexDigits(Text, 8);
}
