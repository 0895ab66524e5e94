/*
 * Works on whole lines: a piece is read with Piece at the moment it is needed and written by
 * rebuilding the line, so no split form has to be kept in step. The searches take their start from
 * FirstLineFrom and give -1 when no line matches. Changes reach subscribers through Changed, which
 * tells the notifier before the base class.
 */
#include "QLStringList.h"

#include "Pieces.h"

TQLStringList::~TQLStringList() {
    // Others may still hold the notifier; it must not report a list that is gone.
    if (FNotifier)
        FNotifier->FOwner = nullptr;
}

const IQLNotifier& TQLStringList::Notifier() {
    if (!FNotifier)
        FNotifier = TQLNotifier::Create(this);
    return FNotifier;
}

void TQLStringList::Changed() {
    // UpdateCount is the list's own level, while the notifier tests its own in Notify; both must
    // be zero for subscribers to hear. The field is used directly so that an unwatched list
    // creates no notifier.
    if (FNotifier && UpdateCount() == 0)
        FNotifier->Notify(this);
    TStringList::Changed();
}

// A missing piece reads as "", so an empty Value also finds lines too short to have the piece.
int TQLStringList::IndexOfPiece(const QString& Value, QChar Delim, int PieceNum, int StartIdx) const {
    for (int i = FirstLineFrom(StartIdx); i < Count(); ++i)
        if (Piece(Strings(i), Delim, PieceNum) == Value)
            return i;
    return -1;
}

int TQLStringList::CaseInsensitiveIndexOfPiece(const QString& Value, QChar Delim, int PieceNum, int StartIdx) const {
    for (int i = FirstLineFrom(StartIdx); i < Count(); ++i)
        if (CompareOrdinalText(Piece(Strings(i), Delim, PieceNum), Value, true) == 0)
            return i;
    return -1;
}

int TQLStringList::IndexOfPieces(const QStringList& Values, QChar Delim, const QList<int>& Pieces, int StartIdx) const {
    for (int i = FirstLineFrom(StartIdx); i < Count(); ++i)
        if (PiecesEqual(i, Values, Pieces, Delim))
            return i;
    return -1;
}

int TQLStringList::IndexOfPieces(const QStringList& Values, int StartIdx) const {
    return IndexOfPieces(Values, u'^', {}, StartIdx);
}

bool TQLStringList::PiecesEqual(int Index, const QStringList& Values, const QList<int>& Pieces, QChar Delim) const {
    const QString line = Strings(Index);
    for (qsizetype i = 0; i < Values.size(); ++i) {
        // Values {"7", "x"} with Pieces {3} compares piece 3 with "7", then, as Pieces has run
        // out, piece 2 with "x".
        const int pieceNum = i < Pieces.size() ? Pieces[i] : static_cast<int>(i) + 1;
        if (Piece(line, Delim, pieceNum) != Values[i])
            return false;
    }
    return true;
}

void TQLStringList::SetStrPiece(int Index, int PieceNum, QChar Delim, const QString& NewValue) {
    QString line = Strings(Index);
    SetPiece(line, Delim, PieceNum, NewValue);
    SetStrings(Index, line);
}

void TQLStringList::SetStrPiece(int Index, int PieceNum, const QString& NewValue) {
    SetStrPiece(Index, PieceNum, u'^', NewValue);
}

void TQLStringList::SortByPiece(int PieceNum, QChar Delim) {
    SortByPieces({PieceNum}, Delim);
}

void TQLStringList::SortByPieces(const QList<int>& Pieces, QChar Delim) {
    // CustomSort leaves sorted and short lists alone and raises the change events once each.
    CustomSort([&](const TStringList& List, int A, int B) {
        return ComparePieces(List.Strings(A), List.Strings(B), Pieces, Delim, true);
    });
}

void TQLStringList::RemoveDuplicates(bool CaseSensitive) {
    // Going backwards, a deletion shifts only lines already compared: of three equal lines, 2
    // goes, then 1, and 0 stays.
    for (int i = Count() - 1; i > 0; --i)
        if (CompareOrdinalText(Strings(i), Strings(i - 1), !CaseSensitive) == 0)
            Delete(i);
}

void TQLStringList::KillObjects() {
    for (int i = 0; i < Count(); ++i) {
        TObject* object = Objects(i);
        if (!object)
            continue;
        SetObjects(i, nullptr); // frees it when the list owns its objects
        // Only one side may free the object; deleting it here for an owning list would free it
        // twice.
        if (!OwnsObjects())
            delete object;
    }
}
