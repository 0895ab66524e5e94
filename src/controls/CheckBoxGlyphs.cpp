/*
 * Paints check box and radio button glyphs into small transparent images and caches them. A lookup
 * forms a key from kind and colour mode; on a miss the colours are chosen, the frame is drawn, and
 * then the mark for that kind is added. Several tests compare kinds by range, so they depend on
 * the order of the enum values.
 */
#include "CheckBoxGlyphs.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

struct TGlyphColors {
    QColor Face, Frame, Mark;
};

TGlyphColors ColorsFor(TCheckBoxGlyphKind Kind, bool BlackMode) {
    // A range test: the disabled box kinds must stay next to each other in the enum.
    const bool disabled = Kind >= gkDisabledUnchecked && Kind <= gkDisabledQuestionMark;
    const bool radioDisabled = Kind == gkRadioDisabledUnchecked || Kind == gkRadioDisabledChecked;
    // Black mode is decided first, so there a disabled glyph differs from an enabled one just by
    // its gray mark.
    if (BlackMode)
        return {Qt::black, Qt::white, disabled || radioDisabled ? QColor(Qt::gray) : QColor(Qt::white)};
    if (disabled || radioDisabled)
        return {QColor(0xE0, 0xE0, 0xE0), Qt::gray, Qt::gray};
    if (Kind == gkGrayed || Kind == gkFlatGrayed)
        return {QColor(0xE0, 0xE0, 0xE0), Qt::darkGray, Qt::gray};
    if (Kind == gkBlueQuestionMark)
        return {Qt::white, Qt::darkGray, Qt::blue};
    return {Qt::white, Qt::darkGray, Qt::black};
}

void DrawCheckMark(QPainter& P, const QColor& Color) {
    QPainterPath mark;
    mark.moveTo(3, 6);
    mark.lineTo(5.5, 9);
    mark.lineTo(10, 3.5);
    P.setPen(QPen(Color, 2));
    // drawPath also fills the open path with the current brush. DrawGlyph leaves the face colour
    // set, so the fill blends into the box and the stroke alone shows.
    P.drawPath(mark);
}

void DrawQuestionMark(QPainter& P, const QColor& Color) {
    QPainterPath mark;
    mark.moveTo(4, 4.5);
    mark.cubicTo(4, 2, 9, 2, 9, 4.5);
    mark.cubicTo(9, 6.5, 6.5, 6.5, 6.5, 8.5);
    P.setPen(QPen(Color, 1.5));
    P.drawPath(mark);
    P.drawPoint(QPointF(6.5, 10.5));
}

QImage DrawGlyph(TCheckBoxGlyphKind Kind, bool BlackMode) {
    QImage image(CheckBoxGlyphSize, CheckBoxGlyphSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the corners around a radio circle are never painted.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const TGlyphColors colors = ColorsFor(Kind, BlackMode);
    // Relies on the radio kinds being the last in the enum.
    const bool radio = Kind >= gkRadioUnchecked;
    // The half-pixel offset puts the 1-pixel pen on pixel centres: for size 13 the frame runs from
    // 0.5 to 12.5, covering pixels 0 and 12 sharply.
    const QRectF box(0.5, 0.5, CheckBoxGlyphSize - 1, CheckBoxGlyphSize - 1);
    p.setBrush(colors.Face);
    p.setPen(QPen(colors.Frame, 1));
    if (radio) {
        p.drawEllipse(box);
        if (Kind == gkRadioChecked || Kind == gkRadioDisabledChecked) {
            p.setBrush(colors.Mark);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(6.5, 6.5), 2.5, 2.5);
        }
        return image;
    }
    p.drawRect(box);
    // The raised look: a darker inner line on the upper and left edges.
    const bool raised = !BlackMode && Kind <= gkDisabledQuestionMark;
    if (raised) {
        p.setPen(QPen(colors.Frame.darker(150), 1));
        p.drawLine(QPointF(1.5, 1.5), QPointF(CheckBoxGlyphSize - 2.5, 1.5));
        p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, CheckBoxGlyphSize - 2.5));
    }
    switch (Kind) {
    case gkChecked:
    case gkFlatChecked:
    case gkDisabledChecked:
    case gkGrayed:
    case gkFlatGrayed:
    case gkDisabledGrayed:
        DrawCheckMark(p, colors.Mark);
        break;
    case gkQuestionMark:
    case gkBlueQuestionMark:
    case gkDisabledQuestionMark:
        DrawQuestionMark(p, colors.Mark);
        break;
    // Unchecked kinds keep the bare box.
    default:
        break;
    }
    return image;
}

} // namespace

const QImage& CheckBoxGlyph(TCheckBoxGlyphKind Kind, bool BlackMode) {
    static QHash<int, QImage> cache;
    // Two keys per kind: gkGrayed, which is 2, gets 4 normally and 5 in black mode.
    const int key = Kind * 2 + (BlackMode ? 1 : 0);
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.insert(key, DrawGlyph(Kind, BlackMode));
    return found.value();
}
