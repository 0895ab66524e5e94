#pragma once

#include <QTabBar>
#include <functional>

// A tab strip that asks before the user moves to another tab: OnChanging may refuse, and the
// strip then stays where it was; OnChange follows an accepted move. Code that sets TabIndex
// itself asks nobody and tells nobody, so it can run the two handlers in its own order.
class TTabSet : public QTabBar {
    Q_OBJECT
public:
    using TTabChangingEvent = std::function<void(bool& AllowChange)>;
    using TTabChangeEvent = std::function<void()>;

    explicit TTabSet(QWidget* Parent = nullptr);

    int TabIndex() const { return currentIndex(); }
    void SetTabIndex(int Value);
    QStringList Tabs() const;
    void SetTabs(const QStringList& Captions);

    TTabChangingEvent OnChanging;
    TTabChangeEvent OnChange;
    std::function<void()> OnEnter;

protected:
    void focusInEvent(QFocusEvent* Event) override;

private:
    void CurrentChanged(int Index);

    int FAccepted = -1;
    bool FSetting = false;
};
