/*
 * Gives a tool bar's still unnamed widgets object names derived from their actions.
 */
#include "ToolBarNames.h"

#include <QAction>
#include <QToolBar>

void NameToolBarButtons(QToolBar* Bar) {
    int separators = 0;
    for (QAction* action : Bar->actions()) {
        QWidget* widget = Bar->widgetForAction(action);
        // A name already set is kept, and a separator that has one uses up no number.
        if (!widget || !widget->objectName().isEmpty())
            continue;
        if (action->isSeparator()) {
            widget->setObjectName(QStringLiteral("sep%1").arg(++separators));
            continue;
        }
        const QString name = action->objectName();
        // For "actFlag" start stops at 3, leaving "Flag"; a name all in lower case, or empty,
        // gives plain "btn".
        qsizetype start = 0;
        while (start < name.size() && name[start].isLower())
            ++start;
        widget->setObjectName(QStringLiteral("btn") + name.mid(start));
    }
}
