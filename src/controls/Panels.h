#pragma once

class QWidget;

// A panel: a container that form code places controls on, a plain widget or frame, or a panel
// class of the control library. Qt's own frames that are controls (labels, scroll areas, splitters,
// stacks) are none, and neither is a scroll area's viewport or an embedded form.
bool IsPanel(const QWidget* Control);
bool IsGroupBox(const QWidget* Control);
