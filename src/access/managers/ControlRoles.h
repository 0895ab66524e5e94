#pragma once

#include <QAccessible>
#include <QString>

class QWidget;

// The screen-reader roles of the program's control classes ("ListBox", "EditCombo" …), sent to
// the plug-in, and the same roles as Qt's accessibility gives them to an AT-SPI reader.

// Qt's role for a screen-reader role; NoRole for one the table lacks.
QAccessible::Role QtRoleOf(const QString& ScreenReaderRole);
// The screen-reader role of the control's class (its own or the nearest registered base);
// empty when its class has none.
QString ScreenReaderRoleOf(const QWidget* Control);

// Sends the roles to the screen reader and puts in place the accessibility factory that gives
// the family's plain widgets (panels, combo boxes, labels drawn by hand) their role.
void RegisterControlRoles();
