/*
 * Reads, replaces, compares and sorts by the delimited pieces of a string, numbered from 1, and
 * picks defaults and items out of sectioned replies. Reading and replacing share PieceStart and
 * PieceEnd, which find a piece's bounds without splitting the text. In a reply, a line "~Name"
 * opens a section that runs to the next line starting with "~"; within it, "d" marks a default and
 * "i" an item.
 */
#include "Pieces.h"

namespace {

// Where piece PieceNum starts, or -1 when Text has too few delimiters; Passed counts the
// delimiters found on the way, which SetPiece needs for its padding.
qsizetype PieceStart(const QString& Text, QChar Delim, int PieceNum, int& Passed) {
    // Piece numbers below 1 are read as piece 1.
    const int wanted = PieceNum > 1 ? PieceNum - 1 : 0;
    qsizetype start = 0;
    for (Passed = 0; Passed < wanted; ++Passed) {
        const qsizetype at = Text.indexOf(Delim, start);
        if (at < 0)
            return -1;
        start = at + 1;
    }
    return start;
}

qsizetype PieceEnd(const QString& Text, QChar Delim, qsizetype Start) {
    const qsizetype at = Text.indexOf(Delim, Start);
    // The last piece has no delimiter after it and runs to the end of the text.
    return at < 0 ? Text.size() : at;
}

int Sign(int Value) {
    return (Value > 0) - (Value < 0);
}

// Letters outside a to z stay as they are, so "é" and "É" differ even when case is ignored.
char16_t FoldAsciiUpper(char16_t C) {
    return C >= u'a' && C <= u'z' ? C - (u'a' - u'A') : C;
}

// Index of the first line after the section's header, or -1 when the reply has no such section.
int SectionBody(const TStringList& Src, const QString& Section) {
    const QString header = u'~' + Section;
    for (int i = 0; i < Src.Count(); ++i)
        if (Src.Strings(i) == header)
            return i + 1;
    return -1;
}

} // namespace

int CompareOrdinalText(const QString& A, const QString& B, bool CaseInsensitive) {
    const qsizetype n = qMin(A.size(), B.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t a = A.at(i).unicode();
        char16_t b = B.at(i).unicode();
        if (CaseInsensitive) {
            a = FoldAsciiUpper(a);
            b = FoldAsciiUpper(b);
        }
        if (a != b)
            return a < b ? -1 : 1;
    }
    // With an equal beginning the shorter text comes first: "ab" against "abc" gives -1.
    return Sign(static_cast<int>(A.size() - B.size()));
}

QString ExtractPiece(const QString& Text, QChar Delim, int PieceNum) {
    int passed = 0;
    const qsizetype start = PieceStart(Text, Delim, PieceNum, passed);
    if (start < 0)
        return {};
    return Text.mid(start, PieceEnd(Text, Delim, start) - start);
}

QString ExtractPieces(const QString& Text, QChar Delim, int First, int Last) {
    if (Last < First)
        return {};
    const QStringList parts = Text.split(Delim);
    QString result;
    // 64-bit counter: Last may be INT_MAX.
    for (qint64 n = First; n <= Last; ++n) {
        if (n > First)
            result += Delim;
        // Pieces past the end come out empty but keep their delimiters: pieces 2 to 4 of "a^b"
        // give "b^^".
        result += parts.value(n < 1 ? 0 : n - 1);
    }
    return result;
}

QString Piece(const QString& Text, QChar Delim, int PieceNum) {
    return ExtractPiece(Text, Delim, PieceNum);
}

QString Pieces(const QString& Text, QChar Delim, int First, int Last) {
    return ExtractPieces(Text, Delim, First, Last);
}

void SetPiece(QString& Text, QChar Delim, int PieceNum, const QString& NewPiece) {
    int passed = 0;
    const qsizetype start = PieceStart(Text, Delim, PieceNum, passed);
    if (start < 0) {
        // Pads up to the wanted piece: for piece 5 of "a^b" one delimiter was passed, so 5 - 1 - 1
        // = 3 are added, giving "a^b^^^" before the new text.
        Text += QString(PieceNum - 1 - passed, Delim);
        Text += NewPiece;
        return;
    }
    Text.replace(start, PieceEnd(Text, Delim, start) - start, NewPiece);
}

int ComparePieces(const QString& S1, const QString& S2, const QList<int>& PieceNums, QChar Delim,
                  bool CaseInsensitive) {
    // The order of PieceNums is the order of precedence; a later piece counts when all earlier
    // ones are equal.
    for (const int n : PieceNums) {
        const int c = CompareOrdinalText(Piece(S1, Delim, n), Piece(S2, Delim, n), CaseInsensitive);
        if (c != 0)
            return c;
    }
    return 0;
}

void SortByPiece(TStringList& List, QChar Delim, int PieceNum, bool Descending) {
    // CustomSort leaves sorted and short lists alone and raises the change events once each.
    List.CustomSort([=](const TStringList& L, int A, int B) {
        const QString a = Piece(L.Strings(A), Delim, PieceNum);
        const QString b = Piece(L.Strings(B), Delim, PieceNum);
        // Pieces compare as text, so "10" sorts before "9". Descending swaps the operands, which
        // leaves equal pieces equal.
        return Descending ? CompareText(b, a) : CompareText(a, b);
    });
}

QString SectionDefault(const TStringList& Src, const QString& Section) {
    const int body = SectionBody(Src, Section);
    if (body < 0)
        return {};
    for (int i = body; i < Src.Count(); ++i) {
        const QString line = Src.Strings(i);
        if (line.startsWith(u'~'))
            break;
        // The first default line wins; later ones in the same section are not looked at.
        if (line.startsWith(u'd'))
            return line.mid(1);
    }
    return {};
}

void SectionItems(TStringList& Dest, const TStringList& Src, const QString& Section) {
    const int body = SectionBody(Src, Section);
    if (body < 0)
        return;
    QStringList items;
    for (int i = body; i < Src.Count(); ++i) {
        const QString line = Src.Strings(i);
        if (line.startsWith(u'~'))
            break;
        if (line.startsWith(u'i'))
            items.append(line.mid(1));
    }
    // Items are gathered before Dest is touched, so Dest may be the same list as Src, and a
    // section without items leaves it unchanged.
    if (!items.isEmpty())
        Dest.AddStrings(items);
}
