#pragma once

#include "AccessibleItemNames.h"

#include <QString>

class TImageList;

// What the accessibility framework reads of a list view to name its items. The program's list
// views show reports: a row of cells under column headers, the first cell being the item's
// caption and the others its sub-items; an item shows at most one image, of the small images.
class IListViewItems : public TAccessibleItemNames {
public:
    virtual int ColumnCount() const = 0;
    virtual QString ColumnCaption(int Column) const = 0;
    // The width as set: 0 for a hidden column, -1 for one sized to its texts, -2 for one sized to
    // its header, else the width in pixels.
    virtual int ColumnWidthSetting(int Column) const = 0;

    virtual int ItemCount() const = 0;
    virtual QString ItemCaption(int Index) const = 0;
    // Sub-item SubIndex (column SubIndex + 1); empty when the item has none there.
    virtual QString SubItem(int Index, int SubIndex) const = 0;
    // The item's image among the small images; -1 for none.
    virtual int ItemImageIndex(int Index) const = 0;
    virtual TImageList* SmallImages() const = 0;
};
