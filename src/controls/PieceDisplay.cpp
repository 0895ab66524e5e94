/*
 * Turns a raw record into the text a list shows and keeps the tab stops that go with it. Translate
 * joins the chosen pieces, with a Tab or a blank depending on whether FTabStops is empty. The
 * stops stay in the unit they were given in, and FCharWidth converts them on request.
 */
#include "PieceDisplay.h"

#include "IntListText.h"

#include "common/Pieces.h"
#include "platform/Exception.h"

#include <cstdlib>

namespace {

QString TrimRight(const QString& Text) {
    qsizetype end = Text.size();
    while (end > 0 && Text.at(end - 1).unicode() <= u' ')
        --end;
    return Text.left(end);
}

} // namespace

QString TPieceDisplay::PiecesText() const {
    return IntListToText(FPieces);
}

void TPieceDisplay::SetPiecesText(const QString& Value) {
    FPieces = TextToIntList(Value, MaxValues, false);
}

QString TPieceDisplay::TabPositionsText() const {
    return IntListToText(FTabStops);
}

void TPieceDisplay::SetTabPositionsText(const QString& Value) {
    const QList<int> stops = TextToIntList(Value, MaxValues, true);
    // The check runs before FTabStops is assigned. "10,-10" passes because the signs differ, while
    // "10,10" raises.
    for (qsizetype i = 1; i < stops.size(); ++i)
        if (std::abs(stops[i]) < std::abs(stops[i - 1]) || stops[i] == stops[i - 1])
            throw Exception(QStringLiteral("Tab positions must be in ascending order"));
    FTabStops = stops;
}

void TPieceDisplay::SetTabPosInPixels(bool Value) {
    if (Value == FTabPosInPixels)
        return;
    // The stops keep their place on the screen; only their unit changes.
    FTabStops = Value ? TabStopsInPixels() : TabStopsInChars();
    // The flag changes last because both conversions read it as the old unit.
    FTabPosInPixels = Value;
}

QList<int> TPieceDisplay::TabStopsInPixels() const {
    if (FTabPosInPixels)
        return FTabStops;
    QList<int> pixels;
    for (const int stop : FTabStops)
        pixels.append(stop * FCharWidth);
    return pixels;
}

QList<int> TPieceDisplay::TabStopsInChars() const {
    if (!FTabPosInPixels)
        return FTabStops;
    QList<int> chars;
    // Integer division: 45 pixels at width 8 become 5 characters.
    for (const int stop : FTabStops)
        chars.append(stop / FCharWidth);
    return chars;
}

void TPieceDisplay::SetAverageCharWidth(int Width) {
    // At least 1, since TabStopsInChars divides by it.
    FCharWidth = Width > 0 ? Width : 1;
}

// Pieces 2 and 3 of "7^ROSE^RED" give "ROSE RED" without tab stops.
QString TPieceDisplay::Translate(const QString& Raw) const {
    if (FPieces.isEmpty())
        return Raw;
    const QChar whiteSpace = FTabStops.isEmpty() ? u' ' : u'\t';
    QString text;
    for (const int piece : FPieces) {
        text += Piece(Raw, FDelimiter, piece);
        text += whiteSpace;
    }
    return TrimRight(text);
}
