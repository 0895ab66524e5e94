#pragma once

class QWidget;

// The extent of a pane of a splitter along the splitter's direction: its height in a vertical
// splitter, its width in a horizontal one. Panels the user sizes with a splitter are saved and
// restored this way. A widget outside a splitter gives 0 and ignores a new extent.
int PaneExtent(const QWidget* Pane);
// The other panes share what is left, as the user dragging the handle would leave them; before the
// splitter is laid out they keep a pixel each and take the rest by their stretch factors.
void SetPaneExtent(QWidget* Pane, int Extent);
