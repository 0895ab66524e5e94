#pragma once

#include <QStringList>

// The change log of this build: what it is, and how it differs from the earlier single-patient
// version. Built on the first call and kept for the run.
const QStringList& ChangeLog();

// The change log in the report box, titled "Change Log", without printing.
void ShowChangeLog();
