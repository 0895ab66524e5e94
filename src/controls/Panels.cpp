/*
 * Sorts widgets into panels, group boxes and the rest by their Qt class, so that Qt's own controls
 * built on QFrame and internal viewports are not taken for containers.
 */
#include "Panels.h"

#include <QAbstractScrollArea>
#include <QGroupBox>
#include <QLCDNumber>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBox>

namespace {

bool IsScrollAreaViewport(const QWidget* Control) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(Control->parentWidget());
    return area && area->viewport() == Control;
}

} // namespace

bool IsPanel(const QWidget* Control) {
    // The form test goes by class name and covers derived classes too.
    if (Control->inherits("TForm") || IsScrollAreaViewport(Control))
        return false;
    if (const auto* frame = qobject_cast<const QFrame*>(Control))
        return !qobject_cast<const QAbstractScrollArea*>(frame) && !qobject_cast<const QLabel*>(frame)
               && !qobject_cast<const QSplitter*>(frame) && !qobject_cast<const QStackedWidget*>(frame)
               && !qobject_cast<const QToolBox*>(frame) && !qobject_cast<const QLCDNumber*>(frame);
    // The exact comparison keeps out subclasses with their own meta-object, such as QPushButton.
    return Control->metaObject() == &QWidget::staticMetaObject;
}

bool IsGroupBox(const QWidget* Control) {
    return qobject_cast<const QGroupBox*>(Control) != nullptr;
}
