/*
 * Maps the fixed colours of a form to those of a high-contrast scheme. ColorSchemeOf reduces a
 * palette to the few colours and flags that matter, and AccessibleColor translates one colour by
 * them. UpdateColorsForAccessibility walks a control tree from the top down, recolouring each
 * control before its children. In the standard scheme nothing is touched. The scheme of the
 * application is read once and shared by the overloads that take none.
 */
#include "AccessibleColors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

const QColor Cream(0xFF, 0xFB, 0xF0);
const QColor Maroon(0x80, 0x00, 0x00);
const QColor Blue(0x00, 0x00, 0xFF);
const QColor Aqua(0x00, 0xFF, 0xFF);
const QColor Navy(0x00, 0x00, 0x80);
const QColor Grey(0x80, 0x80, 0x80);

bool IsEditable(const QWidget* Control) {
    if (const auto* line = qobject_cast<const QLineEdit*>(Control))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(Control))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(Control))
        return !plain->isReadOnly();
    return false;
}

void RecolourBlackGlyph(QAbstractButton* Button, const QColor& WindowText) {
    if (Button->icon().isNull())
        return;
    QImage glyph = Button->icon().pixmap(Button->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x) {
            const QRgb pixel = glyph.pixel(x, y);
            // Only the colour bits are replaced and the alpha is kept, so soft edges survive: with
            // white window text, 80000000 becomes 80FFFFFF. Fully transparent pixels are skipped.
            if (qAlpha(pixel) != 0 && (pixel & 0xFFFFFF) == 0)
                glyph.setPixel(x, y, (WindowText.rgb() & 0xFFFFFF) | (pixel & 0xFF000000));
        }
    Button->setIcon(QIcon(QPixmap::fromImage(glyph)));
}

void SetRole(QWidget* Control, QPalette::ColorRole Role, const QColor& Color) {
    // Setting a palette gives the control a colour of its own for that role, so one that already
    // shows the colour is left alone and goes on inheriting it.
    if (Control->palette().color(Role) == Color)
        return;
    QPalette palette = Control->palette();
    palette.setColor(Role, Color);
    Control->setPalette(palette);
}

void UpdateColours(QWidget* Control, const TColorScheme& Scheme) {
    const QPalette::ColorRole background = Control->backgroundRole();
    const QPalette::ColorRole foreground = Control->foregroundRole();
    // Both old colours are read before either role is set, because the text colour is chosen by
    // the new background.
    const QColor colour = AccessibleColor(Control->palette().color(background), Scheme);
    const QColor text = Control->palette().color(foreground);
    QColor newText;
    // On a tip background, text takes the tip text colour to stay readable. Text that was cream or
    // the tip colour itself is given the background's colour, so text meant to blend in still
    // does.
    if (colour == Scheme.ToolTipBase)
        newText = text == Scheme.ToolTipBase || text == Cream ? Scheme.ToolTipBase : Scheme.ToolTipText;
    else
        newText = AccessibleColor(text, Scheme);
    SetRole(Control, background, colour);
    SetRole(Control, foreground, newText);
}

// BlackModeAbove: a control above has been told to switch to black mode and looks after the
// black-scheme details of the controls below it.
void UpdateTree(QWidget* Control, bool InputField, const TColorScheme& Scheme, bool BlackModeAbove) {
    // This comes first because the navy set below must replace the background it gives.
    UpdateColours(Control, Scheme);
    if (Scheme.Black && !BlackModeAbove) {
        if (auto* blackMode = dynamic_cast<IQLBlackColorModeCompatible*>(Control)) {
            blackMode->SetBlackColorMode(true);
            BlackModeAbove = true;
        } else {
            if (auto* button = qobject_cast<QAbstractButton*>(Control))
                RecolourBlackGlyph(button, Scheme.WindowText);
            if (InputField && IsEditable(Control))
                SetRole(Control, Control->backgroundRole(), Navy);
        }
    }
    // Children of a black-mode control are still visited for their colours; the flag passed down
    // only skips the glyph, navy and black-mode steps.
    for (QWidget* child : Control->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        UpdateTree(child, InputField, Scheme, BlackModeAbove);
}

} // namespace

TColorScheme ColorSchemeOf(const QPalette& Palette) {
    TColorScheme s;
    s.WindowText = Palette.color(QPalette::Active, QPalette::Text);
    s.Window = Palette.color(QPalette::Active, QPalette::Base);
    s.ToolTipText = Palette.color(QPalette::Active, QPalette::ToolTipText);
    s.ToolTipBase = Palette.color(QPalette::Active, QPalette::ToolTipBase);
    s.GrayText = Palette.color(QPalette::Disabled, QPalette::Text);
    const QColor buttonFace = Palette.color(QPalette::Active, QPalette::Button);
    // All four conditions must hold, since this flag turns the whole adaptation off; white tips
    // alone are enough to make a scheme count as not standard.
    s.Standard = s.Window == Qt::white && s.WindowText == Qt::black && s.ToolTipText == Qt::black
                 && s.ToolTipBase != Qt::white;
    s.Black = buttonFace == Qt::black && s.Window == Qt::black;
    s.White = buttonFace == Qt::white && s.Window == Qt::white;
    // Disabled text normally stands in for maroon, but where it equals the window text it would
    // not stand out, so the highlighted text colour is used.
    s.MaroonReplacement =
        s.GrayText == s.WindowText ? Palette.color(QPalette::Active, QPalette::HighlightedText) : s.GrayText;
    return s;
}

const TColorScheme& CurrentColorScheme() {
    // The palette is read on the first call, so the application's palette must be in place by
    // then.
    static const TColorScheme scheme = ColorSchemeOf(QApplication::palette());
    return scheme;
}

QColor AccessibleColor(const QColor& Color, const TColorScheme& Scheme) {
    if (Scheme.Standard)
        return Color;
    QColor result = Color;
    if (Color == Qt::black)
        result = Scheme.WindowText;
    else if (Color == Cream)
        result = Scheme.ToolTipBase;
    else if (Color == Qt::white)
        result = Scheme.Window;
    // These tests look at the result of the mapping above, not at the colour passed in, so a
    // scheme colour that happens to be maroon or blue is replaced too.
    if (Scheme.Black) {
        if (result == Maroon)
            result = Scheme.MaroonReplacement;
        else if (result == Blue)
            result = Aqua;
    } else if (Scheme.White && result == Scheme.GrayText) {
        result = Grey;
    }
    return result;
}

QColor AccessibleColor(const QColor& Color) {
    return AccessibleColor(Color, CurrentColorScheme());
}

void UpdateColorsForAccessibility(QWidget* Control, bool InputField, const TColorScheme& Scheme) {
    if (!Scheme.Standard && Control)
        UpdateTree(Control, InputField, Scheme, false);
}

void UpdateColorsForAccessibility(QWidget* Control, bool InputField) {
    UpdateColorsForAccessibility(Control, InputField, CurrentColorScheme());
}
