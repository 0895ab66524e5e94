#pragma once

#include "CheckBoxState.h"

#include <QVariant>

class TObject;

// What every row of a list carries besides its record: the caller's reference value, the row's
// object (not owned) and its check state.
struct TItemRec {
    QVariant Reference;
    TObject* UserObject = nullptr;
    TCheckBoxState CheckedState = cbUnchecked;
};
