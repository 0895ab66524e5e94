/*
 * Puts a three-valued state, group exclusion, an associated container and its own painting on top
 * of QCheckBox. The state is kept nowhere but in Qt's check state: State reads it, SetState writes
 * it, and a click comes in through nextCheckState. Each change returns as Qt's stateChanged signal
 * to StateChanged, which first settles the group, then switches the associated container's
 * children, then repaints. sizeHint and paintEvent both measure with GlyphSize and CaptionFlags,
 * so a change to either of these affects size and picture alike.
 */
#include "QLCheckBox.h"

#include "CheckBoxGlyphs.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>

namespace {

constexpr int CaptionGap = 5;
constexpr int RightGlyphCaptionLeft = 2;

Qt::CheckState QtState(TCheckBoxState State) {
    return State == cbChecked ? Qt::Checked : State == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked;
}

} // namespace

TQLCheckBox::TQLCheckBox(QWidget* Parent) : QCheckBox(Parent), FCustomImages(new TQLCBImageIndexes(this)) {
    connect(this, &QCheckBox::stateChanged, this, &TQLCheckBox::StateChanged);
}

TCheckBoxState TQLCheckBox::State() const {
    switch (checkState()) {
    case Qt::Checked:
        return cbChecked;
    case Qt::PartiallyChecked:
        return cbGrayed;
    default:
        return cbUnchecked;
    }
}

void TQLCheckBox::SetState(TCheckBoxState Value) {
    setCheckState(QtState(Value));
    // Qt turns its tristate flag on by itself for grayed but leaves it on afterwards, so it is set
    // again here: going from grayed to checked with FAllowGrayed false switches it off.
    // StateChanged has already run by this point, inside setCheckState.
    setTristate(FAllowGrayed || Value == cbGrayed);
}

void TQLCheckBox::SetAllowGrayed(bool Value) {
    FAllowGrayed = Value;
    setTristate(Value || State() == cbGrayed);
}

void TQLCheckBox::SetCaption(const QString& Value) {
    if (Value == text())
        return;
    setText(Value);
    AdjustSize();
    update();
}

void TQLCheckBox::SetFlat(bool Value) {
    FFlat = Value;
    update();
}

void TQLCheckBox::SetGrayedStyle(TGrayedStyle Value) {
    FGrayedStyle = Value;
    update();
}

void TQLCheckBox::SetRadioStyle(bool Value) {
    FRadioStyle = Value;
    update();
}

void TQLCheckBox::SetFocusOnBox(bool Value) {
    FFocusOnBox = Value;
    update();
}

void TQLCheckBox::SetBlackColorMode(bool Value) {
    FBlackColorMode = Value;
    update();
}

void TQLCheckBox::SetWordWrap(bool Value) {
    FWordWrap = Value;
    AdjustSize();
    update();
}

void TQLCheckBox::SetAutoSize(bool Value) {
    FAutoSize = Value;
    AdjustSize();
}

void TQLCheckBox::SetGroupIndex(int Value) {
    FGroupIndex = Value;
    // The joining box brings its own FAllowAllUnchecked and overwrites that of its new mates.
    ShareAllowAllUnchecked();
}

void TQLCheckBox::SetAllowAllUnchecked(bool Value) {
    FAllowAllUnchecked = Value;
    ShareAllowAllUnchecked();
}

void TQLCheckBox::SetAssociate(QWidget* Value) {
    FAssociate = Value;
    UpdateAssociate();
}

void TQLCheckBox::nextCheckState() {
    SetState(NextCheckState(State(), AllowGrayed(), FGrayedToChecked));
}

bool TQLCheckBox::hitButton(const QPoint& Pos) const {
    return rect().contains(Pos);
}

QList<TQLCheckBox*> TQLCheckBox::GroupMates() const {
    QList<TQLCheckBox*> mates;
    // Index 0 means no group, and a box without a parent has no siblings to search.
    if (FGroupIndex == 0 || !parentWidget())
        return mates;
    for (TQLCheckBox* box : parentWidget()->findChildren<TQLCheckBox*>(QString(), Qt::FindDirectChildrenOnly))
        if (box != this && box->FGroupIndex == FGroupIndex)
            mates.append(box);
    return mates;
}

void TQLCheckBox::ShareAllowAllUnchecked() {
    for (TQLCheckBox* mate : GroupMates())
        mate->FAllowAllUnchecked = FAllowAllUnchecked;
}

void TQLCheckBox::StateChanged() {
    // FInGroupChange belongs to this box alone and stops the SetState below from entering the
    // group step again. Mates run their own StateChanged: if A is checked while B was, B is
    // unchecked, finds A checked among its mates and so stays unchecked even when
    // FAllowAllUnchecked is false.
    if (!FInGroupChange && FGroupIndex != 0) {
        FInGroupChange = true;
        const QList<TQLCheckBox*> mates = GroupMates();
        if (State() == cbChecked) {
            for (TQLCheckBox* mate : mates)
                if (mate->State() == cbChecked)
                    mate->SetState(cbUnchecked);
        } else if (!FAllowAllUnchecked &&
                   std::none_of(mates.begin(), mates.end(), [](TQLCheckBox* m) { return m->State() == cbChecked; })) {
            // A group without "none" keeps one box checked.
            SetState(cbChecked);
        }
        FInGroupChange = false;
    }
    UpdateAssociate();
    update();
}

// Only direct children are switched, and grayed counts as not checked, so it disables them.
// FAssociate is a QPointer, so a deleted container reads as null and is skipped.
void TQLCheckBox::UpdateAssociate() {
    if (!FAssociate)
        return;
    const bool enable = State() == cbChecked;
    // Labels belong to the container's look, not its input: they keep their state.
    for (QWidget* child : FAssociate->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QLabel*>(child))
            child->setEnabled(enable);
}

TCheckBoxGlyphKind TQLCheckBox::GlyphKind() const {
    TCheckBoxLook look;
    look.State = State();
    look.Enabled = isEnabled();
    look.Flat = FFlat;
    look.Radio = FRadioStyle;
    look.GrayedStyle = FGrayedStyle;
    return CheckBoxGlyphKind(look);
}

QSize TQLCheckBox::GlyphSize() const {
    const int image = FCustomImages->ImageFor(State(), isEnabled());
    if (image >= 0)
        return FCustomImages->Images()->Pixmap(image).deviceIndependentSize().toSize();
    return QSize(CheckBoxGlyphSize, CheckBoxGlyphSize);
}

int TQLCheckBox::CaptionFlags() const {
    return Qt::TextShowMnemonic | (FWordWrap ? Qt::TextWordWrap | Qt::AlignTop : Qt::AlignVCenter) | Qt::AlignLeft;
}

QRect TQLCheckBox::CaptionRect() const {
    const int glyph = GlyphSize().width();
    const bool glyphLeft = layoutDirection() == Qt::LeftToRight;
    const int left = glyphLeft ? glyph + CaptionGap : RightGlyphCaptionLeft;
    const int right = glyphLeft ? width() : width() - glyph - CaptionGap;
    return FWordWrap ? QRect(left, 1, right - left, height() - 1) : QRect(left, 0, right - left, height());
}

QSize TQLCheckBox::sizeHint() const {
    const QSize glyph = GlyphSize();
    // Wrapped text is measured at the present width, so the hint depends on it: at width 100 with
    // a glyph 16 wide the text gets 100 - 16 - 5 = 79 pixels. The minimum of 1 keeps the rectangle
    // valid on a very narrow box.
    const int available = FWordWrap ? std::max(width() - glyph.width() - CaptionGap, 1) : QWIDGETSIZE_MAX;
    const QRect caption = fontMetrics().boundingRect(QRect(0, 0, available, QWIDGETSIZE_MAX), CaptionFlags(), text());
    return QSize(caption.width() + glyph.width() + CaptionGap + 1, std::max(caption.height(), glyph.height()) + 2);
}

void TQLCheckBox::AdjustSize() {
    if (FAutoSize)
        resize(sizeHint());
}

void TQLCheckBox::paintEvent(QPaintEvent* Event) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(backgroundRole()));
    const QSize glyphSize = GlyphSize();
    const QRect caption = CaptionRect();
    const QRect textBounds = fontMetrics().boundingRect(caption, CaptionFlags(), text());
    // SingleLine is worked out only here, so it changes with painting and not at once with
    // SetCaption or a resize.
    FSingleLine = textBounds.height() <= fontMetrics().height();
    // Wrapped text puts the glyph beside its first line; otherwise it is centred and never above
    // the top: height 17 and glyph 13 give (17 - 13 + 1) / 2 - 1 = 1.
    const int glyphTop = FWordWrap ? textBounds.top() : std::max((height() - glyphSize.height() + 1) / 2 - 1, 0);
    const int glyphLeft = layoutDirection() == Qt::LeftToRight ? 0 : width() - glyphSize.width();
    const int image = FCustomImages->ImageFor(State(), isEnabled());
    if (image >= 0)
        p.drawPixmap(glyphLeft, glyphTop, FCustomImages->Images()->Pixmap(image));
    else
        p.drawImage(glyphLeft, glyphTop, CheckBoxGlyph(GlyphKind(), FBlackColorMode));
    // drawItemText shows plain text only, with the ampersand as the accelerator mark.
    style()->drawItemText(&p, caption, CaptionFlags(), palette(), isEnabled(), text(), QPalette::WindowText);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        // drawRect with a one-pixel pen paints one pixel past the rectangle's width and height, so
        // widening only left and top frames the text evenly.
        p.drawRect(FFocusOnBox ? QRect(0, 0, 17, 20) : textBounds.adjusted(-1, -1, 0, 0));
    }
}

void TQLCheckBox::changeEvent(QEvent* Event) {
    QCheckBox::changeEvent(Event);
    if (Event->type() == QEvent::ParentChange)
        ShareAllowAllUnchecked();
    else if (Event->type() == QEvent::FontChange)
        AdjustSize();
}
