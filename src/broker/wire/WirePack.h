#pragma once

#include <QString>

// Length prefixes of the broker messages. The counts are characters of the text, which are bytes
// on the wire (see AnsiCodec.h).

inline constexpr int kCountWidth = 5;

// The decimal count of Text left-padded with "0" to exactly Width digits, then Text.
QString LPack(const QString& Text, int Width = kCountWidth);
// One character that goes on the wire as the byte of the count of Text (at most 255), then Text.
QString SPack(const QString& Text);
