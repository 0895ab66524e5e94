#pragma once

// Inside the open encounter editor: the first section of the visit type page is opened and its
// first line clicked, as the user checks it. A failure when nothing was loaded.
void ChooseFirstLoadedVisitType();
