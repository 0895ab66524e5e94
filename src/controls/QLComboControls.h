#pragma once

#include "QLCheckBox.h"

#include <QFrame>
#include <QLineEdit>

class QToolButton;
class TQLComboBox;

// The edit of a combo box: its keys go to the combo's logic before the edit sees them.
class TQLComboEdit : public QLineEdit {
public:
    TQLComboEdit(TQLComboBox& Combo, QWidget* Parent);

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    TQLComboBox& FCombo;
};

// The bordered panel that holds the edit in check-box mode; shows the focus while the edit has it.
class TQLComboPanelEdit : public QFrame {
public:
    explicit TQLComboPanelEdit(QWidget* Parent);
    void SetFocused(bool Value);
    bool Focused() const { return FFocused; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    bool FFocused = false;
};

// The drop-down of a combo box: a pop-up window under the edit holding the list, and in
// check-box mode an OK and a Cancel button below it. The pop-up takes the keyboard, so keys
// pass on to the edit.
class TQLDropPanel : public QFrame {
public:
    static constexpr int ButtonStripHeight = 21;

    TQLDropPanel(TQLComboBox& Combo, QWidget* EditBox);

    bool Buttons() const { return FButtons; }
    void SetButtons(bool Value);
    QToolButton* OKButton() const { return FOK; }
    QToolButton* CancelButton() const { return FCancel; }

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void PlaceButtons();

    TQLComboBox& FCombo;
    QWidget* FEditBox;
    bool FButtons = false;
    QToolButton* FOK = nullptr;
    QToolButton* FCancel = nullptr;
};

// The check box that can sit beside or above a combo box's edit.
class TQLComboCheckBoxMain : public TQLCheckBox {
public:
    TQLComboCheckBoxMain(TQLComboBox& Combo, QWidget* Parent);
    TQLComboBox& QLComboBox() const { return FQLCombobox; }

protected:
    void changeEvent(QEvent* Event) override;

private:
    TQLComboBox& FQLCombobox;
};
