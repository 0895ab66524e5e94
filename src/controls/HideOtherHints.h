#pragma once

class QWidget;

// While a combo box is dropped down no hint may cover its list: Save clears the hints of the form
// and every control on it, Restore gives them back. One saved set for the whole program; saving
// again drops the set saved before, restoring with nothing saved changes nothing.
void HideOtherHints(bool Restore, QWidget* Form);
bool OtherHintsHidden();

// The window a pop-up should belong to: the active pop-up when one shows, else the active form.
QWidget* ActivePopupWindow();
