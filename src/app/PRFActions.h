#pragma once

#include "platform/Component.h"
#include "platform/StringList.h"

#include <QString>
#include <QStringList>

class TCaptionListView;

// The actions on a patient's record flags that a note of a flag title can be linked to. Each line:
// flag^flag IEN^action^action IEN^^date^the note already linked ("" for none).
class TPRFActions : public TObject {
public:
    // The spoken caption of every row of the list the actions are shown on.
    static const QString kListCaption;

    void Load(const QString& DFN, qint64 TitleIEN);
    int Count() const { return FPRFActionList.Count(); }
    // The columns a row shows: flag, date, action, "Yes" or "No" for a linked note.
    QStringList RowColumns(int Index) const;
    // One row per action, each read to a screen reader with kListCaption.
    void ShowActionsOnList(TCaptionListView& DisplayList) const;
    qint64 GetPRF_IEN(int Index) const;
    QString GetActionIEN(int Index) const;
    bool SelActionHasNote(int Index) const;

private:
    QString Piece(int Index, int PieceNum) const;

    TStringList FPRFActionList;
};
