// The Windows-1252 conversion both ways: bytes from the wire to text and text to the wire.
//
// What must hold: every byte decodes to one character and encodes back to itself; every
// character encodes to one byte, the character itself when the code page holds it (the 256
// characters the bytes decode to), "?" otherwise.
#include "FuzzSupport.h"

#include "broker/wire/AnsiCodec.h"

#include <QSet>

namespace {

const QSet<char16_t>& Repertoire() {
    static const QSet<char16_t> chars = [] {
        QByteArray all(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            all[b] = static_cast<char>(b);
        QSet<char16_t> set;
        for (const QChar c : FromAnsi(all))
            set.insert(c.unicode());
        return set;
    }();
    return chars;
}

void CheckText(const QString& Text) {
    const QByteArray bytes = ToAnsi(Text);
    FUZZ_CHECK_MSG(bytes.size() == Text.size(), Visible(Text));
    const QString back = FromAnsi(bytes);
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t c = Text[i].unicode();
        const char16_t expected = Repertoire().contains(c) ? c : u'?';
        FUZZ_CHECK_MSG(
            back[i].unicode() == expected,
            QStringLiteral("%1\nposition %2 came back as %3").arg(Visible(Text)).arg(i).arg(back[i].unicode(), 0, 16));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    FUZZ_CHECK(Repertoire().size() == 256);

    const QString text = FromAnsi(bytes);
    FUZZ_CHECK_MSG(text.size() == bytes.size(), VisibleBytes(bytes));
    FUZZ_CHECK_MSG(ToAnsi(text) == bytes, VisibleBytes(bytes));

    // The same bytes read as UTF-16 and as UTF-8: text the user typed or pasted.
    QString units;
    for (size_t i = 0; i + 1 < Size; i += 2)
        units += QChar(char16_t(Data[i] | (Data[i + 1] << 8)));
    CheckText(units);
    CheckText(QString::fromUtf8(bytes));
    return 0;
}
