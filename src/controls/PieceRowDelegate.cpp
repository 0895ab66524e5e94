/*
 * Paints and measures list rows, taking the text from the model and the check state, font, colours
 * and tab stops from the owning list. The list's callbacks come first, and a set OnDrawItem
 * replaces the built-in drawing. Otherwise the background is filled before glyph, text and focus
 * frame go on top. Glyph and text positions are worked out left to right, then mirrored for
 * right-to-left layouts.
 */
#include "PieceRowDelegate.h"

#include "CheckBoxGlyphs.h"
#include "QLListBox.h"

#include <QPainter>
#include <QTextOption>
#include <cstdlib>

namespace {

constexpr int TextInset = 2;

// The sign of a stop carries its alignment: 80 becomes a left tab at 78, and -120 a right tab at
// 118.
QTextOption RowTextOption(const QList<int>& Stops, Qt::Alignment Vertical) {
    QTextOption option(Qt::AlignLeft | Vertical);
    option.setWrapMode(QTextOption::NoWrap);
    QList<QTextOption::Tab> tabs;
    // The stops count from the row's left edge; the text starts TextInset further in.
    for (const int stop : Stops)
        tabs.append(
            QTextOption::Tab(std::abs(stop) - TextInset, stop < 0 ? QTextOption::RightTab : QTextOption::LeftTab));
    option.setTabs(tabs);
    return option;
}

} // namespace

// The list is also the QObject parent, so it deletes the delegate along with itself.
TPieceRowDelegate::TPieceRowDelegate(TQLListBox& List) : QStyledItemDelegate(&List), FList(List) {
}

void TPieceRowDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
    const int row = Index.row();
    bool selected = Option.state & QStyle::State_Selected;
    // Only the local flag is cleared; the callbacks below still get Option.state as the view set
    // it.
    if (FList.HideSelection() && !FList.hasFocus())
        selected = false;
    if (FList.OnBeforeDraw)
        FList.OnBeforeDraw(&FList, row, Option.rect, Option.state);
    if (FList.OnDrawItem) {
        // The handler gets the painter without a save and restore around it.
        FList.OnDrawItem(&FList, Painter, row, Option.rect, Option.state);
        return;
    }
    const QPalette& palette = FList.palette();
    Painter->save();
    Painter->fillRect(Option.rect, palette.color(selected ? QPalette::Highlight : QPalette::Base));
    // Painting has a side effect here: the list remembers the row that has the focus but is not
    // drawn as selected.
    if ((Option.state & QStyle::State_HasFocus) && !selected)
        FList.FNonSelectedIndex = row;

    QRect area = Option.rect;
    if (FList.CheckBoxes()) {
        TCheckBoxLook look;
        look.State = FList.CheckedState(row);
        look.Enabled = FList.isEnabled();
        look.Flat = FList.FlatCheckBoxes();
        const QImage& glyph = CheckBoxGlyph(CheckBoxGlyphKind(look), FList.BlackColorMode());
        const QRect gutter(area.left(), area.top(), TPieceListCore::CheckGutterWidth, area.height());
        // Half the spare room goes on each side: a glyph 13 pixels high in a row of 20 starts 3
        // pixels down.
        const QPoint at(gutter.left() + (gutter.width() - glyph.width()) / 2,
                        gutter.top() + (gutter.height() - glyph.height()) / 2);
        Painter->drawImage(QStyle::visualPos(FList.layoutDirection(), Option.rect, at), glyph);
        area.setLeft(area.left() + TPieceListCore::CheckGutterWidth);
    }
    // Mirroring within the whole row puts the gutter's space on the right in a right-to-left
    // layout.
    const QRect text = QStyle::visualRect(FList.layoutDirection(), Option.rect, area.adjusted(TextInset, 0, 0, 0));
    Painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    Painter->setFont(FList.font());
    const QList<int> stops = FList.Display().TabStopsInPixels();
    if (stops.isEmpty())
        Painter->drawText(QRectF(text), Index.data(Qt::DisplayRole).toString(), RowTextOption({}, Qt::AlignVCenter));
    else
        Painter->drawText(QRectF(text.adjusted(0, 1, 0, 0)), Index.data(Qt::DisplayRole).toString(),
                          RowTextOption(stops, Qt::AlignTop));
    if (Option.state & QStyle::State_HasFocus) {
        Painter->setPen(QPen(palette.color(QPalette::Text), 1, Qt::DotLine));
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so both
        // shrink by 1 to keep the frame inside the row.
        Painter->drawRect(Option.rect.adjusted(0, 0, -1, -1));
    }
    Painter->restore();
}

QSize TPieceRowDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
    // The glyph counts even when the list shows no check boxes, so turning them on does not change
    // this height.
    const int height = std::max(FList.fontMetrics().height() + 2, CheckBoxGlyphSize + 2);
    return QSize(FList.fontMetrics().horizontalAdvance(Index.data(Qt::DisplayRole).toString()) + TextInset, height);
}
