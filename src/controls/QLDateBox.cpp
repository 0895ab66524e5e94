/*
 * A line edit is tied to a TDateBoxCore, which reads and writes the text through two callbacks and
 * is told of each text change. The button or Enter runs the date/time dialog, which is loaded from
 * the core and hands an accepted choice back to it. The box itself only looks after layout, look
 * and focus.
 */
#include "QLDateBox.h"

#include "GuardedHandler.h"
#include "QLDateTimeDlg.h"

#include "common/FontHelpers.h"

#include <QKeyEvent>

namespace {

// Heights are measured on this fixed text, so the layout does not depend on what the box contains.
const QString TemplateMeasure = QStringLiteral("BEFHILMSTVWXZfgjmpqtyk");

} // namespace

TQLDateButton::TQLDateButton(QWidget* Parent) : QToolButton(Parent) {
    setText(QStringLiteral("..."));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
}

void TQLDateButton::SetBlackColorMode(bool Value) {
    FGlyphName = Value ? QStringLiteral("BLACK_BMP_ELLIPSIS") : QStringLiteral("BMP_ELLIPSIS");
    update();
}

TQLDateBox::TQLDateBox(QWidget* Parent)
    : TQLDateEdit(Parent),
      FCore([this] { return text(); }, [this](const QString& Text) { setText(Text); }),
      FButton(new TQLDateButton(this)) {
    FButton->setObjectName(QStringLiteral("Button"));
    FButton->setAccessibleName(QStringLiteral("Select date"));
    connect(this, &QLineEdit::textChanged, this, [this] { FCore.TextChanged(); });
    // The dialog reads the box's text through the server.
    connect(FButton, &QToolButton::clicked, this, Guarded(this, [this] { ButtonClick(); }));
    PlaceButton();
}

// The button's width follows the font height: a measured height of 14 gives a 20-pixel button, or
// 16 in a template field, with right text margins of 22 and 18. The button is a plain child
// outside any layout, so this must run again after a change of size, font or template mode.
void TQLDateBox::PlaceButton() {
    const int width = FTemplateField ? TextPixelHeight(font(), TemplateMeasure) + 2
                                     : TextPixelHeight(font(), TemplateMeasure) + 6;
    FButton->setGeometry(rect().width() - width, 0, width, rect().height());
    // The text stops 2 pixels before the button.
    setTextMargins(0, 0, width + 2, 0);
}

void TQLDateBox::resizeEvent(QResizeEvent* Event) {
    TQLDateEdit::resizeEvent(Event);
    PlaceButton();
}

void TQLDateBox::changeEvent(QEvent* Event) {
    TQLDateEdit::changeEvent(Event);
    if (Event->type() == QEvent::EnabledChange)
        FButton->setEnabled(isEnabled());
    else if (Event->type() == QEvent::FontChange)
        PlaceButton();
}

void TQLDateBox::SetTemplateField(bool Value) {
    if (Value == FTemplateField)
        return;
    // Set before the height changes, because the resize that follows calls PlaceButton, which
    // reads it.
    FTemplateField = Value;
    const int textHeight = TextPixelHeight(font(), TemplateMeasure);
    setFixedHeight(Value ? textHeight : textHeight + 8);
    setFrame(!Value);
    PlaceButton();
}

void TQLDateBox::SetBlackColorMode(bool Value) {
    FBlackColorMode = Value;
    FButton->SetBlackColorMode(Value);
}

void TQLDateBox::SetCaption(const QString& Value) {
    FCaption = Value;
    setAccessibleName(Value);
}

bool TQLDateBox::SupportsDynamicProperty(int PropertyID) const {
    return PropertyID == DynaPropAccesibilityCaption;
}

QString TQLDateBox::GetDynamicProperty(int PropertyID) const {
    return PropertyID == DynaPropAccesibilityCaption ? FCaption : QString();
}

void TQLDateBox::ButtonClick() {
    TQLDateTimeDlg dialog;
    dialog.SetDateRange(&FCore.DateRange());
    // A selected date of 0 counts as none, and the dialog then keeps its own starting date.
    if (FCore.DateSelected() != 0)
        dialog.SetDateTime(FCore.DateSelected());
    FCore.TakeTextBeforeDialog();
    dialog.SetDateOnly(FCore.DateOnly());
    dialog.SetTBDateTime(FCore.InternalTBDateTime());
    dialog.SetRequireTime(FCore.RequireTime());
    if (dialog.Execute(window()))
        FCore.TakeDialogChoice(dialog.TBDateTime(), dialog.RelativeTime(), dialog.DateTime());
    // Runs after Cancel as well as after a choice.
    if (OnDateDialogClosed)
        OnDateDialogClosed(this);
    // Tested after the handler, which may have hidden or disabled the box.
    if (isVisible() && isEnabled())
        setFocus();
}

void TQLDateBox::keyPressEvent(QKeyEvent* Event) {
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        RunGuarded(this, [this] { ButtonClick(); });
        // Enter stops here: QLineEdit does not see it, so returnPressed is not emitted.
        return;
    }
    TQLDateEdit::keyPressEvent(Event);
}
