#pragma once

#include "controls/CheckBoxState.h"

#include <QString>

// The check mark of one modifier over Count items whose modifier lists are joined in Held
// (";" then each item's "IEN;" entries). Each occurrence of ";IEN;" found is taken out of Held,
// so an item listing a modifier twice still counts once per entry: none unchecked, fewer than
// Count grayed, Count or more checked. Count 0 is always unchecked.
TCheckBoxState ModifierCheckState(QString& Held, const QString& IEN, int Count);
