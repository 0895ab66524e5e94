#pragma once

class TQLComboBox;

// Fills a detail combo of the encounter pages with the code set of Tag (data/rJOVCodeSets.h),
// once: a combo that already holds items is left as it is. The first code is selected; an
// empty set selects nothing. The combo's pieces decide that the names are shown.
void FillCodeCombo(TQLComboBox& Combo, int Tag);
