#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class TQLListBox;

// The one item tip of the program: a window laid exactly over a list row that shows the row's
// whole text when the row area clips it. It never takes the focus; any key press hides it, and
// a mouse press on it reaches the row beneath. Lists share it: the first one made creates it,
// the last one gone frees it.
class TItemTip : public QWidget {
public:
    static TItemTip* Acquire();
    static void Release();
    // nullptr while no list exists.
    static TItemTip* Shared();

    // Nothing happens when the list is not visible.
    void Show(TQLListBox* List, int Row);
    void Hide();
    bool Showing() const { return isVisible(); }
    TQLListBox* ListBox() const { return FListBox; }
    int ListItem() const { return FListItem; }
    const QString& TipText() const { return FText; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;

private:
    TItemTip();
    void PassToList(QEvent* Event);

    QPointer<TQLListBox> FListBox;
    int FListItem = -1;
    bool FSelected = false;
    QString FText;
    QList<int> FTabs;
};
