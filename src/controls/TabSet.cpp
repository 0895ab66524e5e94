#include "TabSet.h"

#include <QFocusEvent>
#include <utility>

TTabSet::TTabSet(QWidget* Parent) : QTabBar(Parent) {
    setFocusPolicy(Qt::StrongFocus);
    setExpanding(false);
    connect(this, &QTabBar::currentChanged, this, &TTabSet::CurrentChanged);
}

void TTabSet::SetTabIndex(int Value) {
    const bool wasSetting = std::exchange(FSetting, true);
    setCurrentIndex(Value);
    FAccepted = currentIndex();
    FSetting = wasSetting;
}

QStringList TTabSet::Tabs() const {
    QStringList captions;
    for (int i = 0; i < count(); ++i)
        captions << tabText(i);
    return captions;
}

void TTabSet::SetTabs(const QStringList& Captions) {
    const bool wasSetting = std::exchange(FSetting, true);
    while (count() > 0)
        removeTab(count() - 1);
    for (const QString& caption : Captions)
        addTab(caption);
    // A strip with tabs always shows one as current; with none cleared first it is the first.
    setCurrentIndex(Captions.isEmpty() ? -1 : 0);
    FAccepted = currentIndex();
    FSetting = wasSetting;
}

// Qt has moved already when it tells of a change (a click, an arrow key, the wheel): a refused
// move is taken back before anybody sees the new tab.
void TTabSet::CurrentChanged(int Index) {
    if (FSetting)
        return;
    bool allow = true;
    if (OnChanging)
        OnChanging(allow);
    if (!allow) {
        const bool wasSetting = std::exchange(FSetting, true);
        setCurrentIndex(FAccepted);
        FSetting = wasSetting;
        return;
    }
    FAccepted = Index;
    if (OnChange)
        OnChange();
}

void TTabSet::focusInEvent(QFocusEvent* Event) {
    QTabBar::focusInEvent(Event);
    if (OnEnter)
        OnEnter();
}
