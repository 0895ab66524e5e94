#pragma once

#include "AccessibleCaption.h"
#include "StringGridCells.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <functional>

class QObject;

// The platform's edit, memo, combo box, list boxes, rich edit and string grid with an
// accessible caption (TCaptioned).

class TCaptionEdit : public TCaptioned<QLineEdit> {
    Q_OBJECT
public:
    using TCaptioned::TCaptioned;
};

class TCaptionMemo : public TCaptioned<QPlainTextEdit> {
    Q_OBJECT
public:
    using TCaptioned::TCaptioned;
};

class TCaptionComboBox : public TCaptioned<QComboBox> {
    Q_OBJECT
public:
    using TCaptioned::TCaptioned;
};

class TCaptionRichEdit : public TCaptioned<QTextEdit> {
    Q_OBJECT
public:
    using TCaptioned::TCaptioned;
};

// A list box that reports each change of its current row once, can show the row under the
// mouse as its hint, lets a handler change or refuse a hint, selects on a right click and, with
// Ctrl held in a multi-select list, moves the caret without changing the selection.
class TCaptionListBox : public TCaptioned<QListWidget> {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    using TQLOnHintShow = std::function<void(QObject* Sender, QString& HintText, bool& CanShow)>;

    explicit TCaptionListBox(QWidget* Parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int Value);
    bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
    void SetMultiSelect(bool Value);

    bool RightClickSelect() const { return FRightClickSelect; }
    void SetRightClickSelect(bool Value) { FRightClickSelect = Value; }
    bool HintOnItem() const { return FHintOnItem; }
    void SetHintOnItem(bool Value);
    // The control's hint, plain text.
    QString Hint() const { return FHint; }
    void SetHint(const QString& Value) { FHint = Value; }

    TNotifyEvent OnChange;
    TQLOnHintShow OnHintShow;

protected:
    // Fires OnChange when the current row differs from the one last reported.
    virtual void DoChange();

    bool event(QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;

private:
    void ShowHint(const QPoint& GlobalPos);

    int FHoverItemPos = -1;
    bool FRightClickSelect = false;
    bool FHintOnItem = false;
    int FItemIndex = -1;
    QString FHint;
};

// A list box of check boxes, one a row.
class TCaptionCheckListBox : public TCaptioned<QListWidget> {
    Q_OBJECT
public:
    using TCaptioned::TCaptioned;

    void AddItem(const QString& Text, bool Checked = false);
    bool Checked(int Index) const;
    void SetChecked(int Index, bool Value);
    // The width of a row's check box.
    int CheckWidth() const;
};

// A grid of texts whose first FixedRows rows and FixedCols columns are headings. A screen
// reader follows the current cell: it hears of it by the cell's number after every arrow key,
// and after Tab or Shift+Tab.
class TCaptionStringGrid : public TCaptioned<QTableWidget> {
    Q_OBJECT
public:
    explicit TCaptionStringGrid(QWidget* Parent = nullptr);

    int ColCount() const { return columnCount(); }
    void SetColCount(int Value);
    int RowCount() const { return rowCount(); }
    void SetRowCount(int Value);
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int Value);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int Value);
    QString Cells(int Col, int Row) const;
    void SetCells(int Col, int Row, const QString& Value);
    int Col() const { return currentColumn(); }
    int Row() const { return currentRow(); }

    int ColRowToIndex(int Col, int Row) const;
    void IndexToColRow(int Index, int& Col, int& Row) const;

    // Kept for the accessibility manager.
    bool JustToTab() const { return FJustToTab; }
    void SetJustToTab(bool Value) { FJustToTab = Value; }

protected:
    void keyReleaseEvent(QKeyEvent* Event) override;

private:
    TGridShape Shape() const { return {ColCount(), RowCount(), FFixedCols, FFixedRows}; }
    void MarkFixedCells();

    int FFixedCols = 0;
    int FFixedRows = 0;
    bool FJustToTab = false;
};
