#pragma once
#include <QStringList>

// The program: once the application object exists, the start-up in its fixed order, the main
// window's message loop until that window closes, and the orderly end. Arguments are the
// program's switches, its own name left out. The result is the process's exit status: 0 after a
// main window ran, 1 when the start was refused.
int ProgramMain(const QStringList& Arguments);
