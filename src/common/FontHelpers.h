#pragma once

#include <QFont>
#include <QString>

class QTextEdit;
class QWidget;

// Font measures for layout code. Scaled sizes are rounded half up.

// The font MainFont gives while there is no main window: the application's family at 8 points.
QFont FallbackFont();
QFont MainFont();
int MainFontSize();

// Width of the 52 letters A to Z and a to z in Font, divided by 52.
double AverageCharWidth(const QFont& Font);
int MainFontCharWidth();
// Width in NewFont of what is Width wide in OldFont, by the average character width.
int ScaleWidthByFont(const QFont& OldFont, const QFont& NewFont, int Width);
// Height in NewFont of what is Height high in OldFont, by the fonts' pixel heights.
int ScaleHeightByFont(const QFont& OldFont, const QFont& NewFont, int Height);
// The font's height in pixels.
int AbsoluteFontHeight(const QFont& Font);

// The size of Text drawn on one line in Font on the screen; the height is at most 255.
int TextPixelWidth(const QFont& Font, const QString& Text);
int TextPixelHeight(const QFont& Font, const QString& Text);

// The edit's text wraps at the width of NumChars + 1 capital X in its font.
void LimitEditWidth(QTextEdit* Edit, int NumChars);

// Repainting of a window and its children stops, and comes back with one full repaint.
void SuspendRedraw(QWidget* Window);
void ResumeRedraw(QWidget* Window);
