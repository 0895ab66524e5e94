#pragma once

#include <QString>
#include <functional>

class QWidget;

// The spoken text of a list view's item (Row from 0): each column spoken (a column of width 0 or
// below -3 never, a further column of width -2 neither) gives its header ("blank header" when
// it has none) and its cell ("blank" for an empty one when the form's spoken-columns setting
// says so), each field followed by ",". Empty for a row the list does not have.
void GetListViewItemText(QWidget* ListView, int Row, QString& Text);

// The texts of the pictures a list view's cell shows (Column 0: the item's state, image and
// overlay; others: the cell's own), as the image labeler finds them; empty without one.
using TListViewImageTexts = std::function<QString(QWidget* ListView, int Row, int Column)>;
void SetListViewImageTexts(TListViewImageTexts Texts);
