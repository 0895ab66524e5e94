#include "WirePack.h"

#include "AnsiCodec.h"
#include "platform/Exception.h"

QString LPack(const QString& Text, int Width) {
    const QString count = QString::number(Text.size());
    if (count.size() > Width)
        throw Exception(QStringLiteral("In generation of message to server, call to LPack where Length of string of %1"
                                       " chars exceeds number of chars for output length (%2)")
                            .arg(count.size())
                            .arg(Width));
    return count.rightJustified(Width, u'0') + Text;
}

QString SPack(const QString& Text) {
    if (Text.size() > 255)
        throw Exception(QStringLiteral("In generation of message to server, call to SPack with Length of string of %1"
                                       " chars which exceeds max of 255 chars")
                            .arg(Text.size()));
    // The message goes through the code page on its way out, so the count must be the character
    // that becomes its byte: 133 is "\u2026", since U+0085 has no byte and would go out as "?".
    return FromAnsi(QByteArray(1, static_cast<char>(Text.size()))) + Text;
}
