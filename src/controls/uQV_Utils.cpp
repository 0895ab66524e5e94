/*
 * Builds small widgets, measures text and places windows for the forms. The sizing helpers go
 * through StandardLineHeight and MainCanvasTextWidth, which take the main window's font, so the
 * layout follows that window and not the control being sized. The placing helpers work on outer
 * window rectangles within a screen's available area. Their arithmetic sits in KeepRectInWorkArea
 * and DockBesideRects, which touch no window, while KeepFormInWorkArea and DockBesideMainForm
 * fetch the rectangles and apply the result.
 */
#include "uQV_Utils.h"

#include "Panels.h"

#include "common/KeyboardHelpers.h"
#include "net/SensitiveParams.h"
#include "platform/Form.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int LineHeightWithoutMainForm = 12;

// Reading the Qt property lets labels and buttons share the sizing code; a widget without a "text"
// property gives an empty caption.
QString CaptionOf(const QWidget* Control) {
    return Control->property("text").toString();
}

QRect WorkAreaOf(const QScreen* Screen) {
    return Screen ? Screen->availableGeometry() : QRect();
}

// The window's outer rectangle becomes Rect.
void SetFrameGeometry(QWidget* Window, const QRect& Rect) {
    // move takes the outer corner but resize the client size, so the borders are taken off first:
    // an outer 800 x 600 with 16 x 39 of frame becomes a client area of 784 x 561.
    const QSize frame = Window->frameGeometry().size() - Window->size();
    Window->move(Rect.topLeft());
    Window->resize(Rect.size() - frame);
}

} // namespace

QWidget* NewPanel(const char* Name, QWidget* Parent) {
    auto* panel = new QWidget(Parent);
    panel->setObjectName(QString::fromLatin1(Name));
    return panel;
}

QPushButton* NewButton(const char* Name, const QString& Caption, QWidget* Parent) {
    auto* button = new QPushButton(Caption, Parent);
    // The object name is what lookups such as the one in ApplyAccessTexts go by, so changing it
    // cuts the button off from its texts.
    button->setObjectName(QString::fromLatin1(Name));
    return button;
}

QPushButton* NewOKButton(QWidget* Parent) {
    QPushButton* button = NewButton("btnOK", QStringLiteral("&OK"), Parent);
    button->setDefault(true);
    return button;
}

// Field needs its object name before this call, as the label's name is made from it: edtDate gives
// lblDate.
void AddLabelledRow(QFormLayout* Form, const QString& Caption, QWidget* Field) {
    auto* label = new QLabel(Caption);
    // Named after its field: "lbl" and the field's name without its three-letter prefix.
    label->setObjectName(QStringLiteral("lbl") + Field->objectName().mid(3));
    label->setBuddy(Field);
    Form->addRow(label, Field);
}

void EmbedFormInPanel(TForm* Form, QWidget* Panel, TAlign Align) {
    if (Form->parentWidget() == Panel)
        return;
    Form->setParent(Panel); // a child widget has no border of its own
    SetAlign(Form, Align);
    // setParent hides a widget, even one that was visible, so it has to be shown again.
    Form->show();
}

int StandardLineHeight() {
    const TForm* main = MainForm();
    return main ? QFontMetrics(main->font()).size(Qt::TextSingleLine, QStringLiteral("qwerty1234567890")).height()
                : LineHeightWithoutMainForm;
}

int MainCanvasTextWidth(const QString& S) {
    const TForm* main = MainForm();
    return main ? QFontMetrics(main->font()).horizontalAdvance(S) : 0;
}

void FitControlToText(QWidget* Control, int Extra) {
    const TForm* main = MainForm();
    if (!main)
        return;
    QFont font = Control->font();
    font.setPointSizeF(main->font().pointSizeF());
    Control->setFont(font);
    // A caption of 60 pixels together with its "W" and an Extra of 10 gives 60 + 12 + 10 = 82.
    Control->resize(MainCanvasTextWidth(CaptionOf(Control) + u'W') + 2 * StandardHorizontalGap + Extra,
                    Control->height());
}

void SizeButtonToCaption(QWidget* Control, bool GrowParent) {
    // Without a main window the caption counts as 0 and the line as 12, which makes a button of 16
    // x 20 and lets a panel grow to 36.
    Control->resize(MainCanvasTextWidth(CaptionOf(Control)) + 16, StandardLineHeight() + 8);
    QWidget* parent = Control->parentWidget();
    if (GrowParent && parent && IsPanel(parent) && parent->height() < StandardLineHeight() + 24)
        parent->resize(parent->width(), StandardLineHeight() + 24);
}

int LabelLineHeight(const QLabel* Label) {
    // isHidden tells of the label itself, so a label on a form that is not on screen yet still
    // gets its line.
    return Label->isHidden() ? 0 : StandardLineHeight() + 4;
}

int LabelCaptionWidth(const QLabel* Label) {
    return Label ? QFontMetrics(Label->font()).horizontalAdvance(Label->text()) : 0;
}

QScreen* FormMonitor(const QWidget* Form) {
    return Form->screen();
}

void LimitFormToWorkArea(const QWidget* Form, int& Width, int& Height) {
    const QRect work = WorkAreaOf(FormMonitor(Form));
    Width = std::min(Width, work.width());
    Height = std::min(Height, work.height());
}

QRect KeepRectInWorkArea(const QRect& Rect, const QRect& Work) {
    QRect kept = Rect;
    // The edges are x + width because QRect::right() is one less. In a work area from 0 to 1920, a
    // rectangle of 300 at 1800 moves to 1620; one of 2000 would land at -80 and is held at 0.
    if (Rect.x() + Rect.width() > Work.x() + Work.width())
        kept.moveLeft(std::max(Work.x(), Work.x() + Work.width() - Rect.width()));
    if (Rect.y() + Rect.height() > Work.y() + Work.height())
        kept.moveTop(std::max(Work.y(), Work.y() + Work.height() - Rect.height()));
    return kept;
}

void KeepFormInWorkArea(QWidget* Form) {
    const QRect frame = Form->frameGeometry();
    Form->move(KeepRectInWorkArea(frame, WorkAreaOf(FormMonitor(Form))).topLeft());
}

int TitleBarHeight(const QWidget* Form) {
    return Form->mapToGlobal(QPoint(0, 0)).y() - Form->frameGeometry().top();
}

// An exception from a focus handler never comes back here: the application object catches it
// where Qt delivers the focus.
void FocusSafely(QWidget* Control) {
    if (Control && CanFocusSafely(Control))
        Control->setFocus();
}

TDockPlacement DockBesideRects(const QRect& Work, const QRect& MainForm, const QRect& Form, TAlign Align) {
    // Whole-number division: a work area of 1000 gives the form 333 and leaves 667 to the main
    // window.
    const int third = Work.width() / 3;
    QRect main(MainForm.x(), Work.y(), MainForm.width(), Work.height());
    QRect form(Form.x(), Work.y(), third, Work.height());
    switch (Align) {
    case TAlign::alNone:
        // setX keeps the right edge and so changes the width; setWidth has to follow it. moveLeft
        // keeps the width.
        main.setX(Work.x());
        main.setWidth(Work.width());
        form.moveLeft(Work.x() + Work.width() - third);
        break;
    case TAlign::alLeft:
        main.setX(Work.x() + third);
        main.setWidth(Work.width() - third);
        form.moveLeft(Work.x());
        break;
    case TAlign::alRight:
        main.setX(Work.x());
        main.setWidth(Work.width() - third);
        form.moveLeft(Work.x() + main.width());
        break;
    default:
        break;
    }
    return {main, form};
}

void DockBesideMainForm(QWidget* Form, TAlign Align) {
    TForm* main = MainForm();
    if (!main)
        return;
    // There is no screen at a position outside them all, hence the primary one as a second choice.
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    const QRect work = WorkAreaOf(screen ? screen : QGuiApplication::primaryScreen());
    const TDockPlacement placement = DockBesideRects(work, main->frameGeometry(), Form->frameGeometry(), Align);
    SetFrameGeometry(main, placement.MainForm);
    SetFrameGeometry(Form, placement.Form);
}

QString CommandLineLines() {
    QString lines;
    for (const QString& argument : QCoreApplication::arguments())
        lines += argument + QStringLiteral("\r\n");
    return MaskStartupSecrets(lines);
}
