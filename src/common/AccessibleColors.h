#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// Colours of forms designed for the standard scheme, adapted to a high-contrast scheme.

// The colours of the desktop's scheme that the adaptation needs.
struct TColorScheme {
    bool Standard = true; // white windows, black text, black tips on a coloured background
    bool Black = false;   // button faces and window backgrounds black
    bool White = false;   // both white
    QColor WindowText, Window, ToolTipText, ToolTipBase, GrayText;
    QColor MaroonReplacement; // maroon is unreadable on black
};

TColorScheme ColorSchemeOf(const QPalette& Palette);
// The application's scheme, taken on the first call and kept: a change of scheme while the
// program runs is not noticed.
const TColorScheme& CurrentColorScheme();

// Fixed colours the forms use, in their high-contrast stand-ins; unchanged in the standard scheme.
QColor AccessibleColor(const QColor& Color, const TColorScheme& Scheme);
QColor AccessibleColor(const QColor& Color);

// A control that draws itself in a mode of its own on a black scheme.
class IQLBlackColorModeCompatible {
public:
    virtual ~IQLBlackColorModeCompatible() = default;
    virtual void SetBlackColorMode(bool Value) = 0;
};

// Applies the scheme to Control and every control below it: background and text colours, and
// in the black scheme the black-mode controls (which look after what lies below them), the
// black of button glyphs, and, with InputField, navy behind edits that can be typed in.
void UpdateColorsForAccessibility(QWidget* Control, bool InputField, const TColorScheme& Scheme);
void UpdateColorsForAccessibility(QWidget* Control, bool InputField);
