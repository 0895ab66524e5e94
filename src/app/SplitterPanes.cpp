/*
 * Both functions find the pane's place in its parent splitter and work on the splitter's list of
 * sizes, so the pane must be the splitter's direct child.
 */
#include "SplitterPanes.h"

#include <QSplitter>

namespace {

QSplitter* SplitterOf(const QWidget* Pane) {
    return Pane ? qobject_cast<QSplitter*>(Pane->parentWidget()) : nullptr;
}

} // namespace

int PaneExtent(const QWidget* Pane) {
    const QSplitter* splitter = SplitterOf(Pane);
    if (!splitter)
        return 0;
    const int index = splitter->indexOf(const_cast<QWidget*>(Pane));
    return splitter->sizes().value(index);
}

void SetPaneExtent(QWidget* Pane, int Extent) {
    QSplitter* splitter = SplitterOf(Pane);
    if (!splitter)
        return;
    QList<int> sizes = splitter->sizes();
    const int index = splitter->indexOf(Pane);
    int total = 0;
    for (int size : sizes)
        total += size;
    const int others = sizes.size() - 1;
    const int rest = qMax(0, total - Extent);
    // With sizes 300, 100, 200 and Extent 200 for the first pane, rest is 400 and the others get
    // 200 each.
    for (int i = 0; i < sizes.size(); ++i)
        sizes[i] = i == index ? Extent : (others > 0 ? qMax(1, rest / others) : 0);
    splitter->setSizes(sizes);
}
