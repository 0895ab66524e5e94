#pragma once

#include <QString>
#include <QStringList>

class QObject;
class QWidget;

// The published string properties of a control's class: its QString Q_PROPERTYs under Qt's
// names ("toolTip" is the hint), sorted, each once; kept per class for the run.
QStringList ClassStringProperties(const QObject* Control);
bool HasStringProperty(const QObject* Control, const QString& Name);
// The property a control's own caption is in: "windowTitle" of a form, "text" of a button, a
// panel or a static text, "title" of a group box; empty for other controls.
QString DefaultCaptionProperty(const QWidget* Control);
// The text at a dotted path of properties from Control, each segment but the last an object
// property; empty when the path does not resolve.
QString ResolvePropertyPath(const QObject* Control, const QString& Path);
