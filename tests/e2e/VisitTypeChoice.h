#pragma once

// Inside the open encounter editor: the first visit type of the first section the editor loaded
// from the server becomes the encounter's visit type, with the encounter's primary provider, as
// the visit-type page sets it when the user checks that line. A failure when nothing was loaded.
void ChooseFirstLoadedVisitType();
