#pragma once

#include "IKWDynamicProperty.h"
#include "ListViewport.h"
#include "PieceListCore.h"

#include "common/AccessibleColors.h"
#include "common/ListHelpers.h"

#include <QColor>
#include <QListView>
#include <QStyle>
#include <functional>

class QPainter;
class QScrollBar;

// The list of '^' records every server list is shown in. The behaviour is TPieceListCore's; this
// widget shows it (a list view over the core's model), hands it the keyboard and the mouse, and
// gives a long list its own scroll bar of alphabet positions. Item tips show a row's whole text.
class TQLListBox : public QListView,
                   private IListViewport,
                   public TPieceListCore,
                   public IKWDynamicProperty,
                   public IQLBlackColorModeCompatible,
                   public ILineAccess {
    Q_OBJECT
public:
    // Posted with the focus row: shows that row's tip once the key that moved it is handled.
    static constexpr int MsgShowItemTip = 10460;

    using TBeforeDrawEvent = std::function<void(QObject* Sender, int Index, const QRect& Rect, QStyle::State State)>;
    using TDrawItemEvent =
        std::function<void(QObject* Sender, QPainter* Painter, int Index, const QRect& Rect, QStyle::State State)>;

    explicit TQLListBox(QWidget* Parent = nullptr);
    ~TQLListBox() override;

    // The core's switches that change what the widget shows.
    void SetLongList(bool Value);
    void SetMultiSelect(bool Value);

    QColor ItemTipColor() const { return FItemTipColor; }
    void SetItemTipColor(const QColor& Value) { FItemTipColor = Value; }
    bool FlatCheckBoxes() const { return FFlatCheckBoxes; }
    void SetFlatCheckBoxes(bool Value);
    bool BlackColorMode() const { return FBlackColorMode; }
    void SetBlackColorMode(bool Value) override;
    // The row last drawn with the focus frame but not selected.
    int NonSelectedIndex() const { return FNonSelectedIndex; }

    // The accessible name; also answered as dynamic property 1.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    bool SupportsDynamicProperty(int PropertyID) const override;
    QString GetDynamicProperty(int PropertyID) const override;

    // The raw records, for QuickCopy.
    QString ClassName() const override { return QStringLiteral("TQLListBox"); }
    QStringList Lines() const override;
    void SetLines(const QStringList& Lines) override;

    // The combo box whose drop-down shows this list sets this while it is open, so the focus
    // row's tip shows although the edit has the focus.
    void SetInDropDown(bool Value) { FInDropDown = Value; }
    // The row under a point of the viewport; Count() below the last row.
    int RowAt(const QPoint& Pos) const;
    int RowHeight() const;
    int TopRow() const override;
    void SetTopRow(int Row) override;
    int RowsPerPage() const override;
    QScrollBar* LongListScrollBar() const { return FScrollBar; }
    // The row lies wholly inside the row area from top to bottom.
    bool RowFullyVisible(int Row) const;

    TBeforeDrawEvent OnBeforeDraw;
    TDrawItemEvent OnDrawItem;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnMouseUp;

protected:
    bool event(QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    friend class TPieceRowDelegate;

    // IListViewport
    bool ListHasFocus() const override;
    void SuspendDrawing() override;
    void ResumeDrawing() override;
    void SelectionChanged() override;
    void ScrollPosChanged() override;
    void HideItemTip() override;
    void PostShowItemTip(int Row) override;
    void ReportClick(bool Posted) override;

    void SyncHiddenRows(int First, int Last);
    void PlaceScrollBar();
    void ScrollBarAction(int Action);
    void ScrollBarReleased();
    void ShowFocusItemTip(int Row);

    QScrollBar* FScrollBar = nullptr;
    QColor FItemTipColor;
    bool FFlatCheckBoxes = true;
    bool FBlackColorMode = false;
    bool FInDropDown = false;
    int FNonSelectedIndex = -1;
    int FDrawingSuspended = 0;
    QString FCaption;
};
