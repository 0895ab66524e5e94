#pragma once

#include <QStyledItemDelegate>

class TQLListBox;

// Draws one row of a piece list: the check glyph in the gutter, then the shown text from 2 pixels
// in, its columns at the list's pixel tab stops (a negative stop right-aligns its column). Text
// is always drawn as plain text.
class TPieceRowDelegate : public QStyledItemDelegate {
public:
    explicit TPieceRowDelegate(TQLListBox& List);

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

private:
    TQLListBox& FList;
};
