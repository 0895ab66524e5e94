/*
 * Measures fonts and scales layout sizes from one font to another. Widths go by the average letter
 * width and heights by the pixel height, both through ScaleBy. The main font is looked up on each
 * call, so its measures follow the main form once there is one.
 */
#include "FontHelpers.h"

#include "platform/Form.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

namespace {

int RoundHalfUp(double Value) {
    // 2.5 gives 3 and -2.5 gives -2: halves go up, not away from zero.
    return static_cast<int>(std::floor(Value + 0.5));
}

int ScaleBy(int Value, double New, double Old) {
    // An old measure of zero cannot be divided by, so the value stays unscaled.
    return Old > 0 ? RoundHalfUp(Value * New / Old) : Value;
}

} // namespace

QFont FallbackFont() {
    QFont font = QGuiApplication::font();
    font.setPointSize(8);
    return font;
}

QFont MainFont() {
    const TForm* main = MainForm();
    return main ? main->font() : FallbackFont();
}

int MainFontSize() {
    // QFontInfo reports the font really used, which also gives a point size when the font was set
    // in pixels.
    return QFontInfo(MainFont()).pointSize();
}

double AverageCharWidth(const QFont& Font) {
    static const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return QFontMetricsF(Font).horizontalAdvance(sample) / 52.0;
}

int MainFontCharWidth() {
    return RoundHalfUp(AverageCharWidth(MainFont()));
}

int ScaleWidthByFont(const QFont& OldFont, const QFont& NewFont, int Width) {
    return ScaleBy(Width, AverageCharWidth(NewFont), AverageCharWidth(OldFont));
}

int ScaleHeightByFont(const QFont& OldFont, const QFont& NewFont, int Height) {
    return ScaleBy(Height, AbsoluteFontHeight(NewFont), AbsoluteFontHeight(OldFont));
}

int AbsoluteFontHeight(const QFont& Font) {
    return QFontInfo(Font).pixelSize();
}

int TextPixelWidth(const QFont& Font, const QString& Text) {
    return QFontMetrics(Font).size(Qt::TextSingleLine, Text).width();
}

int TextPixelHeight(const QFont& Font, const QString& Text) {
    return std::min(QFontMetrics(Font).size(Qt::TextSingleLine, Text).height(), 255);
}

void LimitEditWidth(QTextEdit* Edit, int NumChars) {
    const int width = QFontMetrics(Edit->font()).horizontalAdvance(QString(NumChars + 1, u'X'));
    Edit->setLineWrapMode(QTextEdit::FixedPixelWidth);
    Edit->setLineWrapColumnOrWidth(width);
}

// This is a flag, not a count: after nested calls the first ResumeRedraw turns painting on again.
void SuspendRedraw(QWidget* Window) {
    Window->setUpdatesEnabled(false);
}

void ResumeRedraw(QWidget* Window) {
    Window->setUpdatesEnabled(true);
    Window->update();
}
