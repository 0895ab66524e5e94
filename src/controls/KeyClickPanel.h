#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QStringList>
#include <functional>

class QButtonGroup;
class QRadioButton;

// A panel the keyboard can click: it takes the focus, and Enter or Space click it as the mouse does.
class TKeyClickPanel : public QFrame {
public:
    explicit TKeyClickPanel(QWidget* Parent = nullptr);
    std::function<void(QObject* Sender)> OnClick;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    void Click();
    void ShowFocusOnButtons();
};

// A radio group the user can tab into while no item is chosen (a group with a choice is reached
// through its chosen button as usual); Enter or Space then choose the first item. The group hands
// the focus on to a button, so the keys are taken from there.
class TKeyClickRadioGroup : public QGroupBox {
public:
    explicit TKeyClickRadioGroup(QWidget* Parent = nullptr);

    QStringList Items() const { return FItems; }
    void SetItems(const QStringList& Value);
    int ItemIndex() const;
    void SetItemIndex(int Value);
    QRadioButton* Button(int Index) const;
    std::function<void(QObject* Sender)> OnClick;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    void Clicked();
    void UpdateTabStop();

    QStringList FItems;
    QButtonGroup* FButtons;
};
