#pragma once

#include <QChar>
#include <QList>
#include <QString>

// How a list shows a raw '^' record: the pieces named by Pieces, each followed by a Tab when the
// list has tab stops (else a blank), trailing white space cut. Without pieces the record shows
// as it is.
class TPieceDisplay {
public:
    static constexpr int MaxValues = 40;

    QChar Delimiter() const { return FDelimiter; }
    void SetDelimiter(QChar Value) { FDelimiter = Value; }

    // Comma text; values below 1 are dropped.
    QString PiecesText() const;
    void SetPiecesText(const QString& Value);
    const QList<int>& Pieces() const { return FPieces; }

    // Comma text of stops in average characters, or pixels with TabPosInPixels; a negative stop
    // is right-aligned. Stops must ascend by magnitude and differ from their predecessor, else
    // "Tab positions must be in ascending order" is raised and the old stops stay.
    QString TabPositionsText() const;
    void SetTabPositionsText(const QString& Value);
    bool TabPosInPixels() const { return FTabPosInPixels; }
    void SetTabPosInPixels(bool Value);
    // The stops in pixels (and characters), derived with the list's average character width.
    QList<int> TabStopsInPixels() const;
    QList<int> TabStopsInChars() const;
    void SetAverageCharWidth(int Width);

    QString Translate(const QString& Raw) const;

private:
    QChar FDelimiter = u'^';
    QList<int> FPieces;
    QList<int> FTabStops; // as given: characters, or pixels with FTabPosInPixels
    bool FTabPosInPixels = false;
    int FCharWidth = 1;
};
