#pragma once

#include "controls/CaptionListView.h"
#include "encounter/fJOVBaseGrid.h"

#include <QStringList>

// The rows of a page's grid as it shows them, in order.
inline QStringList GridRows(const TfrmJOVBaseGrid& Page) {
    QStringList rows;
    for (int row = 0; row < Page.lstCaptionList->Count(); ++row)
        rows += Page.lstCaptionList->Get(row);
    return rows;
}
