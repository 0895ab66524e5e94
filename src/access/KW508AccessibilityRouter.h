#pragma once

#include "KW508ScreenReader.h"

#include <QString>

// How the program reaches a screen reader. The framework is active only when a plug-in is found,
// it confirms its screen reader, a screen-reader process runs, the plug-in runs for interface 1.10
// and it starts; otherwise every service here does nothing and the program behaves as without a
// screen reader.

// Decided on the first call and kept for the run. The first call loads and starts the plug-in, so
// it comes once the QApplication exists: from a module's initialisation, never a static one.
bool ScreenReaderFrameworkActive();

// The process-wide screen reader, created on the first call: a master while the framework is
// active, else a null reader. Callers never free it.
TKW508ScreenReader& ScreenReaderInstance();

// The form class (a page or an embedded frame) is no dialog, so the screen reader does not
// announce it as one. Form modules call it from their initialisation.
void MarkFormClassNotDialog(const QString& FormClassName);

// The program calls it once its application is initialised: the QApplication exists and the main
// window's creation starts. Behaviours registered until then reach the plug-in now, in one pass,
// after every form class is known.
void RouterInitProc();

// Frees the screen reader, which shuts the plug-in down, the class list and the recheck timer,
// then lets the plug-in linker finalise; the next call decides afresh. The modules' finalisation,
// run before the QApplication goes, and a fresh start for tests.
void FinalizeAccessibilityRouter();
