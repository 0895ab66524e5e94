#pragma once

#include <QString>

// The date limits of the visit dialog.

// The days back and ahead of the visit lists; 0 and 0 when the call fails or gives no numbers.
// UseEF: those of the encounter forms.
void FetchDefaultDateRange(int& First, int& Second, bool UseEF);
// The days a visit may lie in the future, as the server words it; the call form's result.
bool LoadEAFLSettings(QString& Text);
