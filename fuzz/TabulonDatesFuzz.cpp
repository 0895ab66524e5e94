// The client's Tabulon date conversions and text readers, and halvod's "QLWU DT" grammar, on
// whatever text a user types or the server sends.
//
// What must hold: a precise date that converts comes back as the same number; a read time
// reads again from its own text; the grammar answers "-1" or a number the client reads as a
// date, and a precise one when asked with "X". The first byte chooses the pattern, the piece
// and the flags; the rest is the text, one line per try.
#include "FuzzSupport.h"

#include "TabulonDateGrammar.h"
#include "common/Pieces.h"
#include "common/TabulonDates.h"
#include "controls/DtTmLogic.h"

#include <QDate>
#include <QStringList>
#include <cmath>

namespace {

const QStringList kPatterns{QStringLiteral("mmm d,yyyy@hh:nn"), QStringLiteral("mm/dd/yy"),
                            QStringLiteral("mmmm d, yyyy"), QStringLiteral("\"on\" d mmm yyyy h:n:s"),
                            QStringLiteral("yyyy")};

// The whole moment a number names: seven date digits, a real day and a time below 24 hours of at
// most six digits.
bool IsPreciseMoment(TTBDateTime Value) {
    if (!(Value > 0) || std::abs(Value * 1e6 - std::round(Value * 1e6)) > 1e-3)
        return false;
    const QString text = QString::number(Value, 'f', 6);
    if (text.indexOf(u'.') != 7)
        return false;
    const QDate date(text.mid(0, 3).toInt() + 1700, text.mid(3, 2).toInt(), text.mid(5, 2).toInt());
    const QTime time(text.mid(8, 2).toInt(), text.mid(10, 2).toInt(), text.mid(12, 2).toInt());
    return date.isValid() && time.isValid();
}

void CheckConversions(const QString& Text, const QString& Pattern) {
    const TTBDateTime value = MakeTBDateTime(Text);
    FUZZ_CHECK_MSG(value == -1 || IsTBDateTime(Text), Visible(Text));
    if (!IsTBDateTime(Text))
        FUZZ_CHECK_MSG(FormatTBDateTimeStr(Pattern, Text) == Text, Visible(Text));
    else
        FormatTBDateTimeStr(Pattern, Text);
    if (IsPreciseMoment(value)) {
        const TTBDateTime back = DateTimeToTBDateTime(TBDateTimeToDateTime(value));
        FUZZ_CHECK_MSG(std::abs(back - value) < 5e-7,
                       Visible(Text) + QStringLiteral(" comes back as %1").arg(back, 0, 'f', 7));
    }
}

void CheckTimeReader(const QString& Text) {
    const std::optional<QTime> time = ReadTimeText(Text);
    if (!time)
        return;
    FUZZ_CHECK_MSG(time->isValid() && time->msec() == 0, Visible(Text));
    FUZZ_CHECK_MSG(ReadTimeText(time->toString(QStringLiteral("HH:mm:ss"))) == time, Visible(Text));
}

void CheckGrammar(const QString& Text, const QString& Flags, const QDateTime& Now) {
    const QString answer = ResolveDateExpression(Text, Flags, Now);
    if (answer == QStringLiteral("-1"))
        return;
    const QString context = Visible(Text) + " answers " + Visible(answer);
    const TTBDateTime value = MakeTBDateTime(answer);
    FUZZ_CHECK_MSG(IsTBDateTime(answer) && value > 0, context);
    TBDateTimeToDateTime(value); // raises for a number that is no date
    if (Flags.contains(u'X')) {
        const QString fixed = QString::number(value, 'f', 6);
        FUZZ_CHECK_MSG(fixed.mid(3, 2) != QStringLiteral("00") && fixed.mid(5, 2) != QStringLiteral("00"), context);
    }
}

// Pieces other than the one formatted stay as they were; no line is lost or gained.
void CheckDatePieces(const QStringList& Lines, const QString& Pattern, int PieceNum, bool KeepOriginal) {
    TStringList list;
    list.Assign(Lines);
    FormatDatePieces(Pattern, list, u'^', PieceNum, KeepOriginal);
    FUZZ_CHECK(list.Count() == Lines.size());
    for (int i = 0; i < list.Count(); ++i) {
        const QString out = list[i];
        for (int n = 1; n <= Lines[i].count(u'^') + 1; ++n)
            if (n != PieceNum)
                FUZZ_CHECK_MSG(Piece(out, u'^', n) == Piece(Lines[i], u'^', n), Visible(Lines[i]) + " -> " + Visible(out));
        const QString before = Piece(Lines[i], u'^', PieceNum);
        if (KeepOriginal && !IsTBDateTime(before))
            FUZZ_CHECK_MSG(Piece(out, u'^', PieceNum) == before, Visible(Lines[i]) + " -> " + Visible(out));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzInput in(Data, Size);
    const uint8_t choice = in.Byte();
    const QString pattern = kPatterns.at(choice % kPatterns.size());
    const int pieceNum = 1 + (choice >> 3) % 4;
    const bool keep = choice & 0x20;
    const QString flags = choice & 0x40 ? QStringLiteral("TSX") : QString();
    const QString text = QString::fromLatin1(in.Rest());
    // A fixed clock, so that every run of an input answers the same.
    const QDateTime now(QDate(2026, 12, 21), QTime(10, 30, 15), Qt::UTC);
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines) {
        CheckConversions(line, pattern);
        CheckTimeReader(line);
        CheckGrammar(line, flags, now);
    }
    CheckDatePieces(lines, pattern, pieceNum, keep);
    return 0;
}
