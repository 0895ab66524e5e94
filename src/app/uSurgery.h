#pragma once

#include "platform/StringList.h"

// The surgery cases a note can belong to.

// Asked once per run.
bool ShowSurgeryTab();
// False without asking while the site shows no surgery cases or for no title.
bool IsSurgeryTitle(qint64 Title);
// The current patient's cases, IEN^procedure^date^surgeon, the latest first with the date
// formatted; "-1^No Cases Found" when he has none.
void LoadSurgeryCases(TStringList& Dest);
// What the end of the run forgets.
void ClearSurgeryCache();
