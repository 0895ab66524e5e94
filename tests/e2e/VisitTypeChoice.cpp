/*
 * Opens the first section of the visit type page unless it is already selected, then clicks its
 * first line. A failed assertion ends only this function, so the caller runs on.
 */
#include "VisitTypeChoice.h"

#include "controls/ListBoxClicks.h"
#include "controls/QLListBox.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/fVisitType.h"

#include <gtest/gtest.h>

void ChooseFirstLoadedVisitType() {
    ASSERT_NE(frmVisitType, nullptr);
    TQLListBox& sections = *frmVisitType->lstVTypeSection;
    ASSERT_GT(sections.Count(), 0) << "no visit-type section was loaded";
    if (sections.ItemIndex() != 0) {
        sections.SetItemIndex(0);
        // Called after the index is set, so that lbxVisits is read for the new section.
        frmEncounterFrame->SectionClick(VisitTypeSectionTag);
    }
    TQLListBox& visits = *frmVisitType->lbxVisits;
    ASSERT_GT(visits.Count(), 0) << "the first section holds no visit type";
    ClickCheck(visits, 0);
    ASSERT_TRUE(visits.Checked(0)) << "the click did not check the first visit type";
}
