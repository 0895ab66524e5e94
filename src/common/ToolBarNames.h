#pragma once

class QToolBar;

// Names the buttons and separators a tool bar made for its actions, as its other controls are
// named: "btn" and the action's name without its lower-case prefix ("actFlag" gives btnFlag,
// "acGetTypes" btnGetTypes), "sep1", "sep2" … for the separators in order.
void NameToolBarButtons(QToolBar* Bar);
