/*
 * Draws a text shifted right and down by two offsets, in a widget that sizes itself to fit.
 * Changes to the caption, offsets, wrapping or font go through AdjustSizeToText, which measures,
 * resizes and repaints.
 */
#include "QLOffsetLabel.h"

#include <QEvent>
#include <QPainter>

TQLOffsetLabel::TQLOffsetLabel(QWidget* Parent) : QWidget(Parent) {
}

void TQLOffsetLabel::SetCaption(const QString& Value) {
    FCaption = Value;
    setAccessibleName(Value);
    AdjustSizeToText();
}

void TQLOffsetLabel::SetHorzOffset(int Value) {
    FHorzOffset = Value;
    AdjustSizeToText();
}

void TQLOffsetLabel::SetVertOffset(int Value) {
    FVertOffset = Value;
    AdjustSizeToText();
}

void TQLOffsetLabel::SetWordWrap(bool Value) {
    FWordWrap = Value;
    AdjustSizeToText();
}

void TQLOffsetLabel::SetTransparent(bool Value) {
    FTransparent = Value;
    update();
}

// Measuring and painting share these flags; if they differed, the text could wrap differently from
// the size computed for it.
int TQLOffsetLabel::TextFlags() const {
    return Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs | (FWordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
}

void TQLOffsetLabel::AdjustSizeToText() {
    // Wrapping uses the label's present width: 200 wide with an offset of 10 wraps at 190. The
    // floor of 1 covers an offset as wide as the label.
    const int wrapWidth = FWordWrap ? std::max(width() - FHorzOffset, 1) : QWIDGETSIZE_MAX;
    const QRect text = fontMetrics().boundingRect(QRect(0, 0, wrapWidth, QWIDGETSIZE_MAX), TextFlags(), FCaption);
    resize(text.width() + FHorzOffset, text.height() + FVertOffset);
    update();
}

void TQLOffsetLabel::paintEvent(QPaintEvent* Event) {
    QPainter p(this);
    if (!FTransparent)
        p.fillRect(rect(), palette().color(backgroundRole()));
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(rect().adjusted(FHorzOffset, FVertOffset, 0, 0), TextFlags(), FCaption);
}

void TQLOffsetLabel::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        AdjustSizeToText();
}
