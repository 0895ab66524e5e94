/*
 * Packs a behaviour into one string of length-prefixed parts and reads it back, so the texts may
 * hold any character without separators or escaping. Type 2 with TEdit and Edit becomes
 * 01205TEdit04Edit.
 */
#include "CustomBehaviorText.h"

#include "common/HexHelpers.h"
#include "platform/Exception.h"

#include <array>

namespace {

QString EncodePart(const QString& Part) {
    if (Part.size() > MaxBehaviorPartLength)
        throw Exception(QStringLiteral("RegisterCustomBehavior parameter can not be more than 255 characters long"));
    // The check above keeps the index within 0 to 255, the range two hexadecimal digits can write.
    return HexByteTexts[Part.size()] + Part;
}

[[noreturn]] void Corrupted() {
    throw Exception(QStringLiteral("Corrupted Custom Behavior"));
}

// The part at Position, which moves past it.
QString DecodePart(const QString& Text, qsizetype& Position) {
    if (Text.size() - Position < 2)
        Corrupted();
    int length = 0;
    try {
        length = HexPairToByte(Text.mid(Position, 2));
    } catch (const EConvertError&) {
        Corrupted();
    }
    Position += 2;
    // A length of 0 passes and gives an empty part.
    if (Text.size() - Position < length)
        Corrupted();
    const QString part = Text.mid(Position, length);
    Position += length;
    return part;
}

} // namespace

QString EncodeCustomBehavior(const TCustomBehavior& Behavior) {
    return EncodePart(QString::number(Behavior.BehaviorType)) + EncodePart(Behavior.Before)
           + EncodePart(Behavior.After);
}

TCustomBehavior DecodeCustomBehavior(const QString& Text) {
    qsizetype position = 0;
    std::array<QString, 3> parts;
    // position carries over between rounds, so the parts must come in the order
    // EncodeCustomBehavior writes them.
    for (QString& part : parts)
        part = DecodePart(Text, position);
    if (position != Text.size())
        Corrupted();
    return {parts[0].toInt(), parts[1], parts[2]};
}
