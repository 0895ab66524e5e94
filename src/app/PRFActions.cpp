/*
 * Holds the flag actions fetched for one patient and title, and cuts fields out of their
 * caret-separated lines on demand. Load must run first; the other methods index into its list from
 * 0.
 */
#include "PRFActions.h"

#include "common/Pieces.h"
#include "controls/CaptionListView.h"
#include "net/QLNet.h"

const QString TPRFActions::kListCaption =
    QStringLiteral("Which Patient Record Flag Action should this Note be linked to?");

void TPRFActions::Load(const QString& DFN, qint64 TitleIEN) {
    FPRFActionList.Clear();
    TryRemoteCallList(QStringLiteral("PEK GET PRF ACTIONS"), {TitleIEN, DFN}, FPRFActionList, false);
}

QString TPRFActions::Piece(int Index, int PieceNum) const {
    // A row number outside the list, such as -1, is accepted: GetPRF_IEN then gives 0 and
    // SelActionHasNote false.
    if (Index < 0 || Index >= Count())
        return {};
    return ::Piece(FPRFActionList[Index], u'^', PieceNum);
}

QStringList TPRFActions::RowColumns(int Index) const {
    return {Piece(Index, 1), Piece(Index, 6), Piece(Index, 3),
            SelActionHasNote(Index) ? QStringLiteral("Yes") : QStringLiteral("No")};
}

qint64 TPRFActions::GetPRF_IEN(int Index) const {
    return Piece(Index, 2).toLongLong();
}

QString TPRFActions::GetActionIEN(int Index) const {
    return Piece(Index, 4);
}

bool TPRFActions::SelActionHasNote(int Index) const {
    return !Piece(Index, 7).isEmpty();
}

void TPRFActions::ShowActionsOnList(TCaptionListView& DisplayList) const {
    DisplayList.Clear();
    // Piece 1 is the spoken caption; 2 to 5 are the four columns of RowColumns.
    DisplayList.SetPieces(QStringLiteral("1,2,3,4,5"));
    for (int i = 0; i < Count(); ++i)
        DisplayList.Add((QStringList{kListCaption} + RowColumns(i)).join(u'^'));
}
