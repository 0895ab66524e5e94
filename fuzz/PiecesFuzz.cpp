// The piece helpers, the text helpers and the broker's own BrokerPiece, Translate and cipher on
// arbitrary text, as it arrives from the server (Windows-1252) or from the user (any UTF-16).
//
// The first bytes choose the delimiter, piece numbers and options; the rest is the text. Piece
// numbers stay small: callers pass constants, only the text comes from outside.
#include "FuzzSupport.h"

#include "broker/wire/AnsiCodec.h"
#include "broker/wire/KOFCipher.h"
#include "common/Pieces.h"
#include "common/TextHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

// With Utf16 set, each pair of bytes is one code unit, low byte first: 41 00 42 gives "A", and the
// odd byte at the end is dropped. Units are not checked, so lone surrogates reach the helpers too.
QString TextOf(QByteArrayView Bytes, bool Utf16) {
    if (!Utf16)
        return FromAnsi(Bytes);
    QString text;
    for (qsizetype i = 0; i + 1 < Bytes.size(); i += 2)
        text += QChar(char16_t(static_cast<unsigned char>(Bytes[i]) | (static_cast<unsigned char>(Bytes[i + 1]) << 8)));
    return text;
}

// Uses one byte of the input, or two: a first byte of 0 to 6 modulo 8 picks from kUsual, and 7
// takes the next byte itself as the delimiter.
QChar ChooseDelim(FuzzInput& In) {
    static const QString kUsual = QStringLiteral("^;/,.=(");
    const int pick = In.Byte() % 8;
    if (pick < kUsual.size())
        return kUsual.at(pick);
    const uint8_t own = In.Byte();
    return own ? QChar(char16_t(own)) : QChar(u'^'); // chr(0) is no delimiter
}

// The model the piece helpers are held to. Empty parts are kept, so "a^^b" has three pieces and an
// empty text has one empty piece; the list is never empty.
QStringList PiecesOf(const QString& Text, QChar Delim) {
    return Text.split(Delim, Qt::KeepEmptyParts);
}

void CheckPieces(const QString& T, QChar D, int N, int First, int Last, const QString& NewPiece) {
    // A lambda, because the check macro evaluates its detail only after a failure; passing runs
    // don't pay for building the message.
    const auto context = [&] {
        return QString(QStringLiteral("text %1, delimiter %2, piece %3, pieces %4..%5, new piece %6")
                           .arg(Visible(T), Visible(QString(D)))
                           .arg(N)
                           .arg(First)
                           .arg(Last)
                           .arg(Visible(NewPiece)));
    };
    const QStringList parts = PiecesOf(T, D);
    // Piece numbers below 1 mean piece 1, and a number past the end gives an empty piece: for
    // "a^b", -2 gives "a" and 3 gives "".
    const auto expectedPiece = [&](int n) { return parts.value(n < 1 ? 0 : n - 1); };

    FUZZ_CHECK_MSG(ExtractPiece(T, D, N) == expectedPiece(N), context());
    FUZZ_CHECK_MSG(Piece(T, D, N) == expectedPiece(N), context());

    // The range is joined from single pieces, so each number below 1 repeats piece 1: -1..1 of
    // "a^b" is "a^a^a". It stays empty when Last is before First.
    QString range;
    for (int n = First; n <= Last; ++n)
        range += (n > First ? QString(D) : QString()) + ExtractPiece(T, D, n);
    FUZZ_CHECK_MSG(ExtractPieces(T, D, First, Last) == range, context());
    FUZZ_CHECK_MSG(Pieces(T, D, First, Last) == range, context());
    // Pieces past the end still bring their delimiters: 1..3 of "a" is "a^^", with two.
    if (Last >= First)
        FUZZ_CHECK_MSG(ExtractPieces(T, D, First, Last).count(D) == Last - First, context());

    // Setting a piece pads with empty pieces and leaves the others alone; a new piece holding the
    // delimiter simply becomes several pieces.
    QString set = T;
    SetPiece(set, D, N, NewPiece);
    QStringList padded = parts;
    // As in reading, a number below 1 stands for piece 1. Setting piece 3 of "a" to "x" must give
    // "a^^x".
    const int target = N < 1 ? 1 : N;
    while (padded.size() < target)
        padded.append(QString());
    padded[target - 1] = NewPiece;
    FUZZ_CHECK_MSG(set == padded.join(D), context() + "\nset gives " + Visible(set));
    // Only holds without the delimiter in the new piece: "x^y" set as piece 2 of "a^b" gives
    // "a^x^y", where piece 2 is just "x" and the count has grown.
    if (!NewPiece.contains(D)) {
        FUZZ_CHECK_MSG(Piece(set, D, N) == NewPiece, context());
        FUZZ_CHECK_MSG(PiecesOf(set, D).size() == std::max<qsizetype>(parts.size(), target), context());
    }

    // Comparison: a sign, antisymmetric, zero for equal texts, and case-insensitive only for a to z.
    const QList<QList<int>> orders = {{}, {N}, {N, First}, {Last, N, First}};
    // Folds by hand because toUpper would also change letters outside a to z, and could change the
    // length of the text.
    const auto foldAZ = [](QString s) {
        for (QChar& c : s)
            if (c >= u'a' && c <= u'z')
                c = QChar(char16_t(c.unicode() - 32));
        return s;
    };
    for (const QList<int>& order : orders) {
        for (const bool ci : {false, true}) {
            // The texts compared are T and T with one piece replaced, so they agree in long
            // stretches and the result hangs on the pieces that the order names.
            const int ab = ComparePieces(T, set, order, D, ci);
            const int ba = ComparePieces(set, T, order, D, ci);
            FUZZ_CHECK_MSG(ab >= -1 && ab <= 1 && ab == -ba, context());
            FUZZ_CHECK_MSG(ComparePieces(T, T, order, D, ci) == 0, context());
            // An empty order compares no piece, so even different texts come out equal.
            if (order.isEmpty())
                FUZZ_CHECK_MSG(ab == 0, context());
            // A letter as delimiter is left out, since folding would change the split: with "a",
            // "bac" becomes "BAC" and no longer divides; with "A", it begins to.
            if (ci && !(D >= u'a' && D <= u'z') && !(D >= u'A' && D <= u'Z'))
                FUZZ_CHECK_MSG(ab == ComparePieces(foldAZ(T), foldAZ(set), order, D, false), context());
        }
    }
}

void CheckSortAndSections(const QString& T, QChar D, int N, bool Descending, const QString& Fallback) {
    const QStringList lines = T.split(u'\n');
    const auto context = [&] {
        return QString(
            QStringLiteral("lines of %1, delimiter %2, piece %3").arg(Visible(T), Visible(QString(D))).arg(N));
    };

    TStringList list;
    list.Assign(lines);
    SortByPiece(list, D, N, Descending);
    const QStringList sorted = list.ToQStringList();
    // Both copies are put in the same order, so the comparison ignores position but still catches
    // a line lost, added or doubled.
    QStringList before = lines, after = sorted;
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    FUZZ_CHECK_MSG(before == after, context() + "\nnot a permutation");
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        // Equal neighbours are allowed in both directions, and no order among lines with equal
        // pieces is demanded.
        const int c = CompareText(Piece(sorted[i - 1], D, N), Piece(sorted[i], D, N));
        FUZZ_CHECK_MSG(Descending ? c >= 0 : c <= 0, context() + QStringLiteral("\nout of order at line %1").arg(i));
    }

    // The section asked for is the first one the text has, so that one is usually found.
    QString section = Fallback;
    for (const QString& line : lines)
        if (line.startsWith(u'~')) {
            section = line.mid(1);
            break;
        }
    QString defaultValue;
    QStringList items;
    const qsizetype header = lines.indexOf(u'~' + section);
    bool haveDefault = false;
    // The first matching header counts, and the section ends at the next line starting with "~".
    // Without a header the loop starts at the end, so the expected default and items stay empty.
    for (qsizetype i = header < 0 ? lines.size() : header + 1; i < lines.size() && !lines[i].startsWith(u'~'); ++i) {
        // Only the first "d" line counts. The flag is needed because a bare "d" sets an empty
        // default, which the value alone can't tell from none: "d", then "d2", must give "".
        if (!haveDefault && lines[i].startsWith(u'd')) {
            defaultValue = lines[i].mid(1);
            haveDefault = true;
        }
        if (lines[i].startsWith(u'i'))
            items.append(lines[i].mid(1));
    }
    TStringList src;
    src.Assign(lines);
    FUZZ_CHECK_MSG(SectionDefault(src, section) == defaultValue, context() + "\nsection " + Visible(section));
    TStringList dest;
    // A line already in the list shows that SectionItems appends and doesn't clear.
    dest.Add(QStringLiteral("kept"));
    SectionItems(dest, src, section);
    FUZZ_CHECK_MSG(dest.ToQStringList() == QStringList{QStringLiteral("kept")} + items,
                   context() + "\nsection " + Visible(section));
}

// Pieces First..Last split at the whole of Delim, where an empty last piece drops its delimiter.
QString ExpectedBrokerPiece(const QString& Text, const QString& Delim, int First, int Last) {
    // A Last of 0 asks for the single piece First.
    if (Last == 0)
        Last = First;
    if (Last < First)
        return {};
    // An empty delimiter leaves the text whole; Qt's split would cut it between all characters.
    const QStringList parts = Delim.isEmpty() ? QStringList{Text} : Text.split(Delim, Qt::KeepEmptyParts);
    qsizetype end = std::min<qsizetype>(Last, parts.size());
    if (end < First)
        return {};
    // Only one empty piece is dropped, and only when the range reaches the end of the text and
    // holds more than one piece: 1..3 of "a^b^" is "a^b", and of "a^^" is "a^".
    if (end == parts.size() && end > First && parts[end - 1].isEmpty())
        --end;
    return parts.mid(First - 1, end - First + 1).join(Delim);
}

void CheckBrokerText(const QString& T, const QString& Delim, int First, int Last, int RowI, int RowJ) {
    const auto context = [&] {
        return QString(QStringLiteral("text %1, delimiter %2, pieces %3..%4")
                           .arg(Visible(T), Visible(Delim))
                           .arg(First)
                           .arg(Last));
    };
    const QString got = BrokerPiece(T, Delim, First, Last);
    if (First >= 1)
        FUZZ_CHECK_MSG(got == ExpectedBrokerPiece(T, Delim, First, Last), context() + "\ngot " + Visible(got));

    FUZZ_CHECK_MSG(Translate(T, Delim, Delim) == T, context());
    FUZZ_CHECK_MSG(Translate(T, Delim, QString()).size() <= T.size(), context());

    const QString sealed = Encrypt(T);
    FUZZ_CHECK_MSG(sealed.size() == T.size() + 2, context());
    // The outer characters carry the two row numbers, each plus 32, so row 0 is a blank and row 19
    // is "3". The rows must differ, because translating a row to itself leaves the text as it was.
    const int i = sealed.front().unicode() - 32, j = sealed.back().unicode() - 32;
    FUZZ_CHECK_MSG(i >= 0 && i < 20 && j >= 0 && j < 20 && i != j, context());
    FUZZ_CHECK_MSG(Decrypt(sealed) == T, context() + "\nsealed " + Visible(sealed));
    // Every pair of rows, not only the ones Encrypt happens to draw, must undo each other.
    const QStringList& rows = CipherRows();
    // Sealed by hand in Encrypt's layout: rows 2 and 5 put chr(34) in front and chr(37) behind.
    // RowI may equal RowJ here, which Encrypt must never produce.
    const QString byRows =
        QChar(char16_t(RowI + 32)) + Translate(T, rows[RowI], rows[RowJ]) + QChar(char16_t(RowJ + 32));
    FUZZ_CHECK_MSG(Decrypt(byRows) == T, context() + QStringLiteral("\nrows %1 and %2").arg(RowI).arg(RowJ));
    // Whatever a client sends must decrypt to something, never crash the server.
    (void)Decrypt(T);
}

void CheckTextHelpers(const QString& T, bool NoExceptions, int TabWidth, int Width) {
    const auto context = [&] { return QString("text " + Visible(T)); };

    // Both settings run on each input; the input's flag only decides which comes first.
    for (const bool noExceptions : {NoExceptions, !NoExceptions}) {
        const QString mixed = ToMixedCase(T, noExceptions);
        // Must come before the loop below, which reads both texts at the same positions.
        FUZZ_CHECK_MSG(mixed.size() == T.size(), context());
        if (!T.isEmpty())
            FUZZ_CHECK_MSG(mixed.front() == T.front(), context());
        for (qsizetype p = 0; p < T.size(); ++p) {
            const QChar a = T[p], b = mixed[p];
            FUZZ_CHECK_MSG(b == a || b == a.toLower() || b == a.toUpper() || b.toCaseFolded() == a.toCaseFolded(),
                           context() + QStringLiteral("\nposition %1 became %2").arg(p).arg(Visible(QString(b))));
        }
    }
    TStringList lines;
    lines.SetText(T);
    // Copied first, because ToMixedCaseList changes the list in place.
    const QStringList original = lines.ToQStringList();
    ToMixedCaseList(lines);
    for (int i = 0; i < lines.Count(); ++i)
        FUZZ_CHECK_MSG(lines.Strings(i) == ToMixedCase(original[i]), context());

    const QString filtered = FilteredText(T, TabWidth);
    // A text is plain when the filter has nothing to do: only characters 32 to 127 or 161 to 255,
    // and no two blanks at the end. It must then come back unchanged, so a filter that simply
    // dropped too much would fail.
    bool plain = !T.endsWith(QStringLiteral("  "));
    for (const QChar c : T)
        plain = plain && ((c >= u' ' && c.unicode() <= 127) || (c.unicode() >= 161 && c.unicode() <= 255));
    for (const QChar c : filtered)
        FUZZ_CHECK_MSG((c >= u' ' && c.unicode() <= 127) || (c.unicode() >= 161 && c.unicode() <= 255),
                       context() + "\nfiltered " + Visible(filtered));
    FUZZ_CHECK_MSG(!filtered.endsWith(QStringLiteral("  ")), context() + "\nfiltered " + Visible(filtered));
    if (plain)
        FUZZ_CHECK_MSG(filtered == T, context() + "\nfiltered " + Visible(filtered));

    // Wrapping keeps every character but the blanks, tabs and CRs, fits where it can, and fills
    // each line before starting the next.
    const TTextMeasure measure = [](const QString& S) {
        int width = 0;
        // Widths run from 1 to 3 by character code, so counting characters can't pass for
        // measuring. "a b" measures 2 + 3 + 3 = 8.
        for (const QChar c : S)
            width += 1 + c.unicode() % 3;
        return width;
    };
    const auto wrapped = WrapToWidth(T, Width, measure, WrapBreakBefore, WrapBreakAfter);
    const QStringList wrappedLines = wrapped->ToQStringList();
    QString kept = T, joined = wrappedLines.join(QString());
    kept.remove(u' ').remove(u'\t').remove(u'\r');
    // Only blanks are removed here, so a tab or CR left in a wrapped line makes the comparison
    // fail.
    joined.remove(u' ');
    const auto wrapContext = [&] {
        return QString(context()
                       + QStringLiteral("\nwidth %1, lines %2").arg(Width).arg(Visible(wrappedLines.join(u'|'))));
    };
    FUZZ_CHECK_MSG(joined == kept, wrapContext());
    for (qsizetype i = 0; i < wrappedLines.size(); ++i) {
        const QString& line = wrappedLines[i];
        FUZZ_CHECK_MSG(!line.isEmpty() && !line.startsWith(u' ') && !line.endsWith(u' ')
                           && !line.contains(QStringLiteral("  ")),
                       wrapContext());
        // A line without a blank is a single word and may be wider than Width; at width 0 that is
        // every line.
        if (line.contains(u' '))
            FUZZ_CHECK_MSG(measure(line) <= Width, wrapContext());
        if (i > 0) {
            const QString firstWord = line.left(line.indexOf(u' ') < 0 ? line.size() : line.indexOf(u' '));
            // The next word must really not have fitted: at width 8, "a" followed by a line "b"
            // fails, because "a b" measures exactly 8.
            FUZZ_CHECK_MSG(measure(wrappedLines[i - 1] + u' ' + firstWord) > Width, wrapContext());
        }
    }

    // The default is finite and unusual, so text such as "inf" or "nan" must give it back, not an
    // infinity or a NaN.
    const double number = StrToFloatDef(T, -0.5);
    FUZZ_CHECK_MSG(number == -0.5 || std::isfinite(number), context());
    // CharAt counts from 1, so 0 and size + 1 are the positions just outside the text.
    FUZZ_CHECK_MSG(CharAt(T, 0) == QChar(u'\0') && CharAt(T, T.size() + 1) == QChar(u'\0'), context());
    if (!T.isEmpty())
        FUZZ_CHECK_MSG(!RemoveChar(T, T.front()).contains(T.front()), context());
}

} // namespace

// The order of the draws is the format of the saved inputs: adding, removing or moving one shifts
// the meaning of all bytes after it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzInput in(Data, Size);
    const uint8_t flags = in.Byte();
    const bool utf16 = flags & 1, descending = flags & 2, noExceptions = flags & 4;
    const QChar delim = ChooseDelim(in);
    const int n = in.Between(-2, 40);
    const int first = in.Between(-2, 40);
    // Last can fall up to four before First, which covers empty ranges.
    const int last = first + in.Between(-4, 40);
    const int brokerFirst = in.Between(1, 12);
    // An odd byte gives 0, the single-piece form, and uses no more input; an even one draws a
    // second byte for the distance, which may put Last before First.
    const int brokerLast = in.Between(0, 1) ? 0 : brokerFirst + in.Between(-2, 12);
    const int rowI = in.Between(0, 19), rowJ = in.Between(0, 19);
    const int tabWidth = in.Between(1, 16);
    const int width = in.Between(0, 80);
    // Up to three characters; the count is doubled for UTF-16 so that no character is cut in half.
    const QString brokerDelim = TextOf(in.Take(in.Between(0, 3) * (utf16 ? 2 : 1)), utf16);
    const QString newPiece = TextOf(in.Take(in.Byte() % 16), utf16);
    // Must be the last draw, as it uses up the input and any later choice would be 0.
    const QString text = TextOf(in.Rest(), utf16);

    CheckPieces(text, delim, n, first, last, newPiece);
    // The new piece doubles as the section name to look for when the text has no header line.
    CheckSortAndSections(text, delim, n, descending, newPiece);
    CheckBrokerText(text, brokerDelim, brokerFirst, brokerLast, rowI, rowJ);
    CheckTextHelpers(text, noExceptions, tabWidth, width);
    return 0;
}
