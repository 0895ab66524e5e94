#pragma once

#include <QString>
#include <array>
#include <cstdint>

// "00" to "FF": two upper-case hexadecimal digits per byte value.
extern const std::array<QString, 256> HexByteTexts;

// Eight upper-case hexadecimal digits, most significant first.
QString CardinalToHex8(uint32_t Value);
// The readers take upper-case digits only, as the writers produce them; anything else (also a
// text too short) raises EConvertError rather than giving a wrong value.
uint8_t HexPairToByte(const QString& Text);
uint32_t Hex8ToCardinal(const QString& Text);
