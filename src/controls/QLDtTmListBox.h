#pragma once

#include <QListWidget>

// The hour or minute list of the date/time dialog. Rows whose number lies outside MinTime and
// MaxTime (-1: no limit) are shaded silver and can be neither selected nor reached by keys.
// Picked fires for a row chosen by click or key, not for rows set by code.
class TQLDtTmListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TQLDtTmListBox(QWidget* Parent = nullptr);

    int MinTime() const { return fMinTime; }
    void SetMinTime(int Value);
    int MaxTime() const { return fMaxTime; }
    void SetMaxTime(int Value);
    // A row outside the limits is ignored; -1 clears the selection.
    int ItemIndex() const;
    void SetItemIndex(int Value);
    bool RowAllowed(int Row) const;
    // The number of the selected row; -1 without one.
    int SelectedNumber() const;

signals:
    void Picked(int Row);

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    void ShadeRows();

    int fMinTime = -1;
    int fMaxTime = -1;
};
