#pragma once

// What the list logic needs from the view that shows it. The widget implements it; tests use a
// fake with a fixed page size.
class IListViewport {
public:
    virtual ~IListViewport() = default;

    virtual int TopRow() const = 0;
    virtual void SetTopRow(int Row) = 0;
    // Whole rows the view shows at once.
    virtual int RowsPerPage() const = 0;
    virtual bool ListHasFocus() const = 0;

    // Nested: drawing resumes, with one repaint, when the last suspension ends.
    virtual void SuspendDrawing() = 0;
    virtual void ResumeDrawing() = 0;

    // The selection, the focus row or the scroll-bar position changed.
    virtual void SelectionChanged() = 0;
    virtual void ScrollPosChanged() = 0;

    virtual void HideItemTip() = 0;
    // Shows the tip of the focus row once the current event is over.
    virtual void PostShowItemTip(int Row) = 0;
    // The click handling of a selection made from the keyboard, at once or once the current
    // event is over.
    virtual void ReportClick(bool Posted) = 0;
};
