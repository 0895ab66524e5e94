#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

// A broken invariant must count as a crash, so that libFuzzer keeps the input that broke it.
[[noreturn]] inline void FuzzFail(const char* File, int Line, const char* What, const QString& Detail) {
    std::fprintf(stderr, "%s:%d: broken: %s\n%s\n", File, Line, What, qPrintable(Detail));
    std::abort();
}

#define FUZZ_CHECK(Cond) FUZZ_CHECK_MSG(Cond, QString())
#define FUZZ_CHECK_MSG(Cond, Detail)                                                                                   \
    do {                                                                                                               \
        if (!(Cond))                                                                                                   \
            FuzzFail(__FILE__, __LINE__, #Cond, (Detail));                                                             \
    } while (0)

// Shows bytes and text readably in a failure message.
inline QString VisibleBytes(QByteArrayView Bytes) {
    QString out;
    for (const char c : Bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += b >= 32 && b < 127 && b != '\\' ? QString(QChar(b)) : QStringLiteral("\\x%1").arg(b, 2, 16, QChar(u'0'));
    }
    return out;
}

inline QString Visible(const QString& Text) {
    QString out;
    for (const QChar c : Text)
        out += c.unicode() >= 32 && c.unicode() < 127 && c != u'\\'
                   ? QString(c)
                   : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
    return out;
}

// Takes the choices of one run from the front of the input; past its end every choice is 0, so
// every input, the empty one too, means something.
class FuzzInput {
public:
    FuzzInput(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}

    uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
    bool Bool() { return Byte() & 1; }
    // Lo..Hi, both included; the range must be at most 65536 wide.
    int Between(int Lo, int Hi) {
        const unsigned span = static_cast<unsigned>(Hi - Lo) + 1;
        const unsigned raw = span > 256 ? (Byte() << 8) | Byte() : Byte();
        return Lo + static_cast<int>(raw % span);
    }
    QByteArrayView Take(size_t Count) {
        const size_t n = Count < FSize - FPos ? Count : FSize - FPos;
        const QByteArrayView taken(reinterpret_cast<const char*>(FData + FPos), static_cast<qsizetype>(n));
        FPos += n;
        return taken;
    }
    QByteArrayView Rest() { return Take(FSize - FPos); }

private:
    const uint8_t* FData;
    size_t FSize;
    size_t FPos = 0;
};
