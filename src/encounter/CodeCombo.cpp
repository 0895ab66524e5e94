/*
 * Fills an empty combo with one code set; an empty set leaves it empty, so the next call lists the
 * codes again.
 */
#include "CodeCombo.h"

#include "controls/QLComboBox.h"
#include "controls/QLStrings.h"
#include "data/rJOVCodeSets.h"

void FillCodeCombo(TQLComboBox& Combo, int Tag) {
    if (Combo.Items().Count() > 0)
        return;
    TStringList codes;
    ListCodeSet(codes, Tag);
    Combo.Items().Clear();
    Combo.Items().AddStrings(codes);
    if (codes.Count() > 0)
        Combo.SetItemIndex(0);
}
