#pragma once

#include "QLNotifier.h"

#include "platform/StringList.h"

#include <QList>
#include <QString>
#include <QStringList>

// A string list of '^' records with piece-aware search, comparison, sorting and editing, and a
// notifier whose subscribers hear of every change before the list's own OnChange does (and,
// like OnChange, not while an update is in progress). Pieces are numbered from 1; where an
// operation takes no delimiter it is "^". A StartIdx searches the lines after it; -1 searches
// from the first. Comparisons without regard to case fold only the letters a to z.
class TQLStringList : public TStringList {
public:
    using TStringList::TStringList;
    ~TQLStringList() override;

    // Created on the first call, with the list as the owner it reports.
    const IQLNotifier& Notifier();

    int IndexOfPiece(const QString& Value, QChar Delim, int PieceNum, int StartIdx = -1) const;
    int CaseInsensitiveIndexOfPiece(const QString& Value, QChar Delim, int PieceNum, int StartIdx = -1) const;
    // The first line for which PiecesEqual holds.
    int IndexOfPieces(const QStringList& Values, QChar Delim, const QList<int>& Pieces, int StartIdx = -1) const;
    int IndexOfPieces(const QStringList& Values, int StartIdx = -1) const;
    // Value i is compared exactly with piece Pieces[i] of line Index, or with piece i + 1 where
    // Pieces has no entry i. True for no values.
    bool PiecesEqual(int Index, const QStringList& Values, const QList<int>& Pieces = {}, QChar Delim = u'^') const;

    void SetStrPiece(int Index, int PieceNum, QChar Delim, const QString& NewValue);
    void SetStrPiece(int Index, int PieceNum, const QString& NewValue);

    // By the listed pieces in order, without regard to case; not stable. A list that keeps
    // itself sorted, or has fewer than two lines, is left alone.
    void SortByPiece(int PieceNum, QChar Delim);
    void SortByPieces(const QList<int>& Pieces, QChar Delim);
    // Deletes every line equal to the line before it: sort first for all duplicates to go.
    void RemoveDuplicates(bool CaseSensitive);
    // Frees the objects attached to the lines; the lines stay.
    void KillObjects();

protected:
    void Changed() override;

private:
    int FirstLineFrom(int StartIdx) const { return StartIdx < -1 ? 0 : StartIdx + 1; }

    IQLNotifier FNotifier;
};
