/*
 * Parses request messages from bytes that may arrive in parts, and encodes requests and replies.
 * Parse repeats Step until the end byte; each Step reads one unit through a fresh Cursor and
 * commits its position and results when the unit is complete. Running out of bytes abandons the
 * step, which is read again from its start on the next call. The position is an offset into the
 * buffer, so the caller must pass the same bytes again with the new ones behind them. The encoders
 * write the same form that the parser reads.
 */
#include "WireCodec.h"

#include "broker/wire/AnsiCodec.h"
#include "broker/wire/WirePack.h"

#include <QStringList>

namespace {

constexpr char kEnd = '\x04';
// What the client sends in place of an empty list value, which the server could not tell from a
// missing one.
constexpr char16_t kEmptyValue = 0x01;

// Both are thrown by Cursor and caught in Parse; neither leaves this code.
struct NeedMore {};
struct BadMessage {
    QString Why;
};

// Reads one step of a message. Running out of bytes throws NeedMore, a wrong byte BadMessage, so
// that a step either completes or leaves the parser where it was.
class Cursor {
public:
    // Works on a copy of the position, which Step takes back at its end. The bytes are viewed and
    // not owned.
    Cursor(QByteArrayView bytes, qsizetype pos) : FBytes(bytes), FPos(pos) {}

    qsizetype Pos() const { return FPos; }

    char Peek() {
        Require(1);
        return FBytes[FPos];
    }

    char Next() {
        const char c = Peek();
        ++FPos;
        return c;
    }

    // The position is taken before reading, so that the message names the wrong byte and not the
    // one after it.
    void Expect(char wanted, const char* what) {
        const qsizetype at = FPos;
        if (Next() != wanted)
            Fail(at, what);
    }

    QString Take(qsizetype count) {
        Require(count);
        const QString text = FromAnsi(FBytes.sliced(FPos, count));
        FPos += count;
        return text;
    }

    // The length is one byte and must be read as unsigned: 0xC8 means 200, where a signed char
    // would give -56.
    QString SPack() { return Take(static_cast<unsigned char>(Next())); }

    // The length is written in exactly width decimal digits: with width 5, "00012" announces 12
    // bytes. The header allows a width of 9 at most, so the count stays below 1000000000.
    QString LPack(int width) {
        qsizetype count = 0;
        for (int i = 0; i < width; ++i) {
            const qsizetype at = FPos;
            const char digit = Next();
            if (digit < '0' || digit > '9')
                Fail(at, "a digit of a length");
            count = count * 10 + (digit - '0');
        }
        return Take(count);
    }

    // The byte at this position goes into the message, so callers pass one that has already been
    // read or peeked.
    [[noreturn]] void Fail(qsizetype at, const char* wanted) const {
        throw BadMessage{QStringLiteral("byte %1 (0x%2) where %3 belongs")
                             .arg(at)
                             .arg(static_cast<unsigned char>(FBytes[at]), 2, 16, QChar(u'0'))
                             .arg(QLatin1StringView(wanted))};
    }

private:
    // The bound comes first, so that a declared length beyond it fails at once instead of
    // waiting for bytes that must never be buffered.
    void Require(qsizetype count) const {
        // The position counts from the start of the message, so this bounds the message as a whole
        // and not a single field.
        if (FPos + count > kMaxMessageBytes)
            throw BadMessage{QStringLiteral("message longer than %1 bytes").arg(kMaxMessageBytes)};
        if (FPos + count > FBytes.size())
            throw NeedMore{};
    }

    QByteArrayView FBytes;
    qsizetype FPos;
};

// Undoes the replacement EncodeParam makes. Just a value that is this one character becomes empty;
// inside a longer text it stays.
QString ListValue(QString value) {
    if (value.size() == 1 && value.front() == QChar(kEmptyValue))
        value.clear();
    return value;
}

QString EncodeParam(const WireParam& param, int width) {
    const QString type = QString::number(static_cast<int>(param.Type));
    switch (param.Type) {
    case WireParamType::Empty:
        return QStringLiteral("4f");
    case WireParamType::List:
    case WireParamType::Global: {
        // An empty list is written as one empty subscript and the closing f, the form that
        // FirstEntry recognises.
        if (param.Entries.isEmpty())
            return type + LPack(QString(), width) + u'f';
        QStringList entries;
        for (const WireEntry& entry : param.Entries)
            entries += LPack(entry.Subscript, width) +
                       LPack(entry.Value.isEmpty() ? QString(QChar(kEmptyValue)) : entry.Value, width);
        return type + entries.join(u't') + u'f';
    }
    case WireParamType::Literal:
    case WireParamType::Reference:
    case WireParamType::Stream:
        break;
    }
    return type + LPack(param.Value, width) + u'f';
}

// The length has to fit one byte, so the text is cut to 255, counted in encoded bytes.
QByteArray Segment(const QString& text) {
    const QByteArray bytes = ToAnsi(text).left(255);
    return QByteArray(1, static_cast<char>(bytes.size())) + bytes;
}

} // namespace

ParseResult RequestParser::Parse(QByteArrayView Buffer) {
    ParseResult result;
    try {
        while (!FDone)
            Step(Buffer);
    } catch (const NeedMore&) {
        // Stage, request, entry count and position stay in the parser, and the next call goes on
        // from there.
        return result;
    } catch (const BadMessage& bad) {
        result.Status = ParseStatus::Malformed;
        result.Error = bad.Why;
        // Drops the half-read request, so that the parser starts anew at offset 0.
        Reset();
        return result;
    }
    result.Status = ParseStatus::Complete;
    // Taken before Reset sets the position back to 0. The caller has to drop this many bytes
    // before parsing the next message.
    result.Consumed = FPos;
    result.Request = std::move(FRequest);
    // "54f" is what the client sends both for no parameters and for one empty parameter; a
    // handler must see the two alike, so they become the same here.
    QList<WireParam>& params = result.Request.Params;
    if (params.size() == 1 && params.front().Type == WireParamType::Empty)
        params.clear();
    Reset();
    return result;
}

void RequestParser::Reset() {
    *this = RequestParser();
}

void RequestParser::Step(QByteArrayView Buffer) {
    Cursor c(Buffer, FPos);
    const int width = FRequest.CountWidth;
    switch (FStage) {
    case Stage::Header: {
        // The header is gathered in a local request and moved over once it is complete, so a
        // header cut short leaves no half-filled request behind.
        WireRequest request;
        for (const char tag : {'[', 'K', 'O', 'F', ']'})
            c.Expect(tag, "the tag [KOF]");
        c.Expect('1', "the kind 10 or 11");
        const qsizetype kindAt = c.Pos();
        const char kind = c.Next();
        if (kind != '0' && kind != '1')
            c.Fail(kindAt, "the kind 10 or 11");
        request.Kind = kind == '0' ? WireKind::Command : WireKind::Call;
        const qsizetype widthAt = c.Pos();
        const char countWidth = c.Next();
        if (countWidth < '1' || countWidth > '9')
            c.Fail(widthAt, "the count width 1 to 9");
        request.CountWidth = countWidth - '0';
        c.Expect('0', "the fixed 0");
        if (request.Kind == WireKind::Call) {
            c.Expect('2', "the fixed 2 of a call");
            request.RpcVersion = c.SPack();
            request.Name = c.SPack();
            c.Expect('5', "the parameter section 5");
        } else {
            c.Expect('4', "the fixed 4 of a command");
            request.Name = c.SPack();
            const qsizetype sectionAt = c.Pos();
            const char section = c.Next();
            // A command may end right here without a parameter section; a call must have one.
            if (section == kEnd)
                request.HasParameterSection = false;
            else if (section != '5')
                c.Fail(sectionAt, "the parameter section 5 or the end chr(4)");
            FDone = !request.HasParameterSection;
        }
        FRequest = std::move(request);
        FStage = Stage::Parameter;
        break;
    }
    case Stage::Parameter: {
        const qsizetype at = c.Pos();
        const char type = c.Next();
        // Leaving the switch still commits the position, so the end byte is part of the consumed
        // count.
        if (type == kEnd) {
            FDone = true;
            break;
        }
        if (type < '0' || type > '5')
            c.Fail(at, "a parameter type 0 to 5 or the end chr(4)");
        // Tested after the end byte, so a message with exactly the most parameters can still end.
        if (FRequest.Params.size() == kMaxParameters)
            c.Fail(at, "the end, after the most parameters a message may have,");
        WireParam param;
        param.Type = static_cast<WireParamType>(type - '0');
        if (param.IsList()) {
            // A list is appended without entries; the following steps fill it through
            // Params.back(), one entry each.
            FStage = Stage::FirstEntry;
        } else {
            if (param.Type != WireParamType::Empty)
                param.Value = c.LPack(width);
            c.Expect('f', "the f that ends a parameter");
        }
        // Appended once nothing more can throw, since a repeated step would otherwise add the
        // parameter twice.
        FRequest.Params.append(std::move(param));
        break;
    }
    case Stage::FirstEntry:
    case Stage::NextEntry: {
        const qsizetype at = c.Pos();
        // The separator is read in the same step as the entry behind it. If the bytes end between
        // them, the next try starts at the "t" again.
        if (FStage == Stage::NextEntry) {
            const char separator = c.Next();
            if (separator == 'f') {
                FStage = Stage::Parameter;
                break;
            }
            if (separator != 't')
                c.Fail(at, "t between list entries or the f after them");
        } else if (c.Peek() == 'f') {
            c.Next(); // a list whose first subscript was empty: no entries at all
            FStage = Stage::Parameter;
            break;
        }
        // The count runs over all lists of the message and is not reset between them.
        if (FEntries == kMaxEntries)
            c.Fail(at, "the end of the list, after the most entries a message may have,");
        const QString subscript = c.LPack(width);
        // After an empty subscript a digit of the value's length would follow, so an f here can be
        // nothing but the end of the list.
        if (FStage == Stage::FirstEntry && subscript.isEmpty() && c.Peek() == 'f') {
            c.Next(); // "00000": the client's list without subscripts
            FStage = Stage::Parameter;
            break;
        }
        const QString value = ListValue(c.LPack(width));
        FRequest.Params.back().Entries.append({subscript, value});
        ++FEntries;
        FStage = Stage::NextEntry;
        break;
    }
    }
    // Not reached when a read threw, which is what makes a step repeatable.
    FPos = c.Pos();
}

// Uses a parser that is gone afterwards, so an incomplete message has to be parsed from its start
// again.
ParseResult ParseRequest(QByteArrayView Bytes) {
    return RequestParser().Parse(Bytes);
}

QByteArray EncodeRequest(const WireRequest& Request) {
    const bool call = Request.Kind == WireKind::Call;
    // A call with count width 3 starts "[KOF]11302", a command with the same width "[KOF]10304".
    QString message = QStringLiteral("[KOF]1") + (call ? u'1' : u'0') + QString::number(Request.CountWidth) + u'0' +
                      (call ? u'2' : u'4');
    if (call)
        message += SPack(Request.RpcVersion);
    message += SPack(Request.Name);
    if (Request.HasParameterSection) {
        message += u'5';
        for (const WireParam& param : Request.Params)
            message += EncodeParam(param, Request.CountWidth);
        // A section without parameters still carries one empty parameter, which Parse turns back
        // into none.
        if (Request.Params.isEmpty())
            message += QStringLiteral("4f");
    }
    return ToAnsi(message + QChar(kEnd));
}

QByteArray EncodeReply(const WireReply& Reply) {
    QByteArray data = ToAnsi(Reply.Data);
    // The end byte inside the data would end the reply early, so it is replaced by a character of
    // the same length.
    data.replace(kEnd, '?');
    return Segment(Reply.SecuritySegment) + Segment(Reply.ApplicationSegment) + data + kEnd;
}
