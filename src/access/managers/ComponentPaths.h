#pragma once

#include <QString>

class QWidget;

// Controls are the widgets of forms, known by objectName. A control's owner is the nearest form
// above it (embedded forms included); a form owned by another form is one of its controls.

// A window with an accessibility manager of its own: a form, or a date dialog.
bool IsForm(const QWidget* Widget);
// The control's objectName; a form without one goes by its component name.
QString ControlName(const QWidget* Control);
// The nearest form above Control; nullptr for a widget on no form.
QWidget* OwnerForm(const QWidget* Control);
// A form, or a named widget that is no Qt internal part.
bool IsNamedControl(const QWidget* Control);

// Form itself and the controls it owns give their names; a control of an embedded form has the
// names of its owners in front, up to Form ("tgfLex.tv"), the class name standing for a missing
// name. Raises "Internal Error - Invalid Component" for nullptr or a control not below Form.
QString GetComponentPath(const QWidget* Form, const QWidget* Control);
// The control a path names below Form, each segment a name owned by the one before, compared
// ignoring case; nullptr when a segment finds nothing.
QWidget* FindComponentByPath(QWidget* Form, const QString& Path);
