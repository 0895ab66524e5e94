#pragma once

#include <QRect>

class QWidget;
class TForm;

// Scaling a form designed with one font to the main window's font (MainFont).

// For forms laid out with alignment: the client size follows the font while the children keep
// their places; alignment then lays them out again, and fonts of the designed size change size.
// A form without a parent is then fitted into its work area. OnResize runs once, at the end.
void ScaleFormToFont(TForm* Form);
// For forms laid out with anchors: as ScaleFormToFont, and every control's place and size are
// scaled too, measured from the edges it is anchored to.
void ScaleAnchoredFormToFont(TForm* Form);
// The window manager draws the title bar outside the client area here, so a taller caption
// never eats into the form: nothing to adjust.
void AdjustFormForCaptionHeight(TForm* Form);

// Rect moved, then clipped, into Area: first so that its bottom (right) edge is inside, then its
// top (left) edge; a rectangle larger than Area becomes Area.
QRect FitRectToArea(const QRect& Rect, const QRect& Area);
// The work area is that of the screen Form is on, or of the primary screen without a form.
void FitRectToWorkArea(QRect& Rect, const QWidget* Form);
void FitRectToActiveFormWorkArea(QRect& Rect);
void FitFormToWorkArea(QWidget* Form);
