#pragma once

#include "platform/AlignLayout.h"

#include <QList>
#include <QRect>
#include <QString>

class QFormLayout;
class QLabel;
class QPushButton;
class QScreen;
class QWidget;
class TForm;

// Layout helpers of every form. Those that measure on the main window give their neutral value
// while there is none yet (during start-up).

constexpr int StandardHorizontalGap = 6;
constexpr int StandardVerticalGap = 3;

// A plain panel named Name on Parent, for the form's controls to go on.
QWidget* NewPanel(const char* Name, QWidget* Parent);
// A push button named Name with Caption on Parent.
QPushButton* NewButton(const char* Name, const QString& Caption, QWidget* Parent);
// The "&OK" button btnOK on Parent, the default button of its form.
QPushButton* NewOKButton(QWidget* Parent);
// A row of Form: Caption (its "&" key moving to Field) beside Field.
void AddLabelledRow(QFormLayout* Form, const QString& Caption, QWidget* Field);

// Places Form in Panel, as a part of it with no border of its own, and shows it; nothing when it
// is there already.
void EmbedFormInPanel(TForm* Form, QWidget* Panel, TAlign Align);

// The height of a line of text on the main window, the line unit of all layout code; 12 without one.
int StandardLineHeight();
// The width of S on the main window; 0 without one.
int MainCanvasTextWidth(const QString& S);
// The control takes the main window's font size and the width of its caption and a "W", the two
// horizontal gaps and Extra.
void FitControlToText(QWidget* Control, int Extra);
// A button as wide as its caption and 16, as high as a line and 8; with GrowParent, a panel it
// sits on that is lower than a line and 24 grows to that.
void SizeButtonToCaption(QWidget* Control, bool GrowParent);
// A line and 4 for a label that is shown, else 0.
int LabelLineHeight(const QLabel* Label);
// The width of the label's caption in its own font; 0 for none.
int LabelCaptionWidth(const QLabel* Label);

// Frees every object of the list from the first on, emptying it. Each leaves the list before it is
// freed, so a destructor that raises never leaves a freed object behind in it.
template <class T>
void FreeOwnedListItems(QList<T*>* List) {
    if (!List)
        return;
    while (!List->isEmpty())
        delete List->takeFirst();
}

// The screen the form is on.
QScreen* FormMonitor(const QWidget* Form);
// Width and Height no larger than the work area of the form's screen.
void LimitFormToWorkArea(const QWidget* Form, int& Width, int& Height);
// Rect moved left or up only as far as it reaches beyond the work area's right or bottom edge,
// and never past its left or top edge; a rectangle that fits stays.
QRect KeepRectInWorkArea(const QRect& Rect, const QRect& Work);
void KeepFormInWorkArea(QWidget* Form);
// How far the form's client area lies below the top of its window.
int TitleBarHeight(const QWidget* Form);
// Focuses the control when it can take the focus now.
void FocusSafely(QWidget* Control);

// Where the main window and Form go when Form docks beside it in the work area: both fill its
// height and Form takes a third of its width, over the main window's right third (alNone), or
// left (alLeft) or right (alRight) of the main window, which takes the rest. For any other Align
// only the heights and Form's width change.
struct TDockPlacement {
    QRect MainForm;
    QRect Form;
};
TDockPlacement DockBesideRects(const QRect& Work, const QRect& MainForm, const QRect& Form, TAlign Align);
// The same in the work area of the screen under the mouse pointer.
void DockBesideMainForm(QWidget* Form, TAlign Align);

// The program's path and its arguments, each on a line ending in CR LF, passwords masked.
QString CommandLineLines();
