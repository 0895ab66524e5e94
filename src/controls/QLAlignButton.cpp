/*
 * Adds painting to two stock Qt buttons. The push button has the style draw it without a caption,
 * then places the caption itself; the tool button paints as usual and adds a dotted frame while
 * its panel has the focus.
 */
#include "QLAlignButton.h"

#include "KeyClickPanel.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

TQLAlignButton::TQLAlignButton(QWidget* Parent) : QPushButton(Parent) {
}

void TQLAlignButton::SetAlignment(Qt::Alignment Value) {
    // Vertical bits are dropped so that they cannot clash with FLayout in paintEvent: AlignCenter
    // is kept as AlignHCenter.
    FAlignment = Value & Qt::AlignHorizontal_Mask;
    update();
}

void TQLAlignButton::SetLayout(Qt::Alignment Value) {
    FLayout = Value & Qt::AlignVertical_Mask;
    update();
}

void TQLAlignButton::SetWordWrap(bool Value) {
    FWordWrap = Value;
    update();
}

void TQLAlignButton::paintEvent(QPaintEvent* Event) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The caption is taken out first, or the style would draw it as well.
    const QString caption = option.text;
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const int flags = int(FAlignment | FLayout) | Qt::TextShowMnemonic | (FWordWrap ? Qt::TextWordWrap : 0);
    p.drawItemText(area, flags, palette(), isEnabled(), caption, QPalette::ButtonText);
}

TQLAlignSpeedButton::TQLAlignSpeedButton(QWidget* Parent) : QToolButton(Parent) {
    setAutoRaise(true);
}

void TQLAlignSpeedButton::paintEvent(QPaintEvent* Event) {
    QToolButton::paintEvent(Event);
    // Only the direct parent is looked at.
    const auto* panel = dynamic_cast<const TKeyClickPanel*>(parentWidget());
    if (!panel || !panel->hasFocus())
        return;
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
    p.drawRect(rect().adjusted(3, 3, -4, -4));
}

void TQLAlignSpeedButton::resizeEvent(QResizeEvent* Event) {
    // The base class handles the new size before the callback runs.
    QToolButton::resizeEvent(Event);
    if (OnResize)
        OnResize(this);
}
