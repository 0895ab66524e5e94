#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class QWidget;

// Where forms and controls go back to: the bounds saved on the server ("QLWCH LOADALL", read
// once per run) and the sizes remembered during the run in SizeHolder (rMisc.h). A size text is
// "left,top,width,height"; "0,0,0,0" stands for a maximised form.

// The control's name; inside a form, the form's name + "." + the control's; '' for no control.
// A name is the component name, else the object name.
QString SavedSizeName(const QWidget* Control);

// The value of Name in the "Bounds" section of the saved-bounds table, '' when absent. The first
// call of the run reads the table from the server.
QString SavedBoundsValue(const QString& Name);

// The bounds a size text gives: each piece that is a number, else the current value; Left and
// Top at least 0; inside a parent of ParentSize no larger than what the parent leaves.
QRect SavedBoundsRect(const QString& SizeText, const QRect& Current, const std::optional<QSize>& ParentSize);

// The saved bounds of the control; a form is also kept wholly on its monitor.
void ApplySavedBounds(QWidget* Control);
// The form's bounds into SizeHolder; a form off the left or top edge is first moved onto it.
void RememberBounds(QWidget* Form);
// The form's size in SizeHolder, fitted into the work area of the active form's monitor.
void ApplySavedFormPosition(QWidget* Form);
