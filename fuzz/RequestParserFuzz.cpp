// halvod's message parser on whatever a client may send: one message or several in a row.
//
// What must hold, message by message:
// - the one-shot parse and the incremental parser, fed the same bytes in pieces as halvod's
//   session feeds it, agree on the status, the message, the bytes consumed and the error;
// - a complete message encodes to bytes that parse to the same message (the codec normalises,
//   so the bytes need not be the input's), and those bytes are consumed exactly;
// - every proper prefix of a complete message, and of the encoding, is Incomplete;
// - a malformed message says why.
#include "FuzzSupport.h"

#include "WireCodec.h"

namespace {

QString Describe(const ParseResult& R) {
    switch (R.Status) {
    case ParseStatus::Incomplete: return QStringLiteral("incomplete");
    case ParseStatus::Malformed: return QStringLiteral("malformed: ") + R.Error;
    case ParseStatus::Complete: break;
    }
    return QStringLiteral("complete, %1 bytes, %2 parameters").arg(R.Consumed).arg(R.Request.Params.size());
}

bool Same(const ParseResult& A, const ParseResult& B) {
    return A.Status == B.Status && A.Consumed == B.Consumed && A.Request == B.Request && A.Error == B.Error;
}

// Piece sizes of 1 to 64 bytes from a generator seeded with a hash of the input, so that they vary
// without taking bytes from the message itself.
class PieceSizes {
public:
    PieceSizes(const uint8_t* Data, size_t Size) {
        for (size_t i = 0; i < Size; ++i)
            FState = (FState ^ Data[i]) * 1099511628211ull;
    }
    qsizetype Next() {
        FState = FState * 6364136223846793005ull + 1442695040888963407ull;
        return 1 + static_cast<qsizetype>((FState >> 33) % 64);
    }

private:
    uint64_t FState = 1469598103934665603ull;
};

// What halvod's session does with the bytes as they arrive in pieces: one
// parser, a buffer that drops what each complete message consumed, and a stop at the first
// malformed message. Gives every result other than Incomplete, then the last Incomplete if any.
QList<ParseResult> ParseAsTheSessionDoes(QByteArrayView Bytes, PieceSizes Sizes) {
    QList<ParseResult> results;
    RequestParser parser;
    QByteArray buffer;
    qsizetype fed = 0;
    while (fed < Bytes.size()) {
        const qsizetype piece = qMin<qsizetype>(Bytes.size() - fed, Sizes.Next());
        buffer += Bytes.sliced(fed, piece);
        fed += piece;
        for (;;) {
            ParseResult result = parser.Parse(buffer);
            if (result.Status == ParseStatus::Incomplete) {
                if (fed == Bytes.size() && !buffer.isEmpty())
                    results.append(result);
                break;
            }
            if (result.Status == ParseStatus::Malformed) {
                results.append(result);
                return results;
            }
            buffer.remove(0, result.Consumed);
            results.append(std::move(result));
        }
    }
    return results;
}

template <typename ContextFn>
void CheckPrefixes(QByteArrayView Message, const ContextFn& Context) {
    // All prefixes would cost the square of the length; the short ones and the longest are where
    // a parser goes wrong.
    for (qsizetype n = 0; n < Message.size();
         n = n < 40 ? n + 1 : (n < Message.size() - 1 ? Message.size() - 1 : n + 1)) {
        const ParseResult prefix = ParseRequest(Message.first(n));
        FUZZ_CHECK_MSG(prefix.Status == ParseStatus::Incomplete,
                       Context() + QStringLiteral("\nprefix of %1 bytes: ").arg(n) + Describe(prefix));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    QByteArrayView rest(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    const QList<ParseResult> session = ParseAsTheSessionDoes(rest, PieceSizes(Data, Size));
    qsizetype index = 0;
    while (!rest.isEmpty()) {
        const ParseResult once = ParseRequest(rest);
        const auto context = [&] {
            return QString("input " + VisibleBytes(rest) + "\none-shot: " + Describe(once) + "\nsession: "
                           + (index < session.size() ? Describe(session[index]) : QStringLiteral("nothing")));
        };
        FUZZ_CHECK_MSG(index < session.size() && Same(once, session[index]), context());
        ++index;

        if (once.Status == ParseStatus::Malformed) {
            FUZZ_CHECK_MSG(!once.Error.isEmpty(), context());
            break;
        }
        if (once.Status == ParseStatus::Incomplete)
            break;

        FUZZ_CHECK_MSG(once.Consumed > 0 && once.Consumed <= rest.size(), context());
        const QByteArrayView message = rest.first(once.Consumed);
        CheckPrefixes(message, context);
        const QByteArray encoded = EncodeRequest(once.Request);
        const ParseResult again = ParseRequest(encoded);
        const auto encodedContext = [&] {
            return QString(context() + "\nencoded " + VisibleBytes(encoded) + "\nparsed again: " + Describe(again));
        };
        FUZZ_CHECK_MSG(again.Status == ParseStatus::Complete, encodedContext());
        FUZZ_CHECK_MSG(again.Consumed == encoded.size(), encodedContext());
        FUZZ_CHECK_MSG(again.Request == once.Request, encodedContext());
        CheckPrefixes(encoded, encodedContext);
        // The session drops what a message consumed and reads the next one from the rest.
        rest = rest.sliced(once.Consumed);
    }
    FUZZ_CHECK_MSG(index == session.size(), QStringLiteral("the session gave %1 results, the one-shot parse %2")
                                                .arg(session.size())
                                                .arg(index));
    return 0;
}
