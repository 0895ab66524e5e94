#pragma once
#include <QString>
#include <QStringList>

// The switches the program was started with, its own name left out. The program's entry sets
// them; until then they are the process's own.
const QStringList& ProgramArguments();
void SetProgramArguments(const QStringList& Arguments);

// A switch given as a word of its own ("DEBUG"), with or without a leading "/" or "-", in any case.
bool FindCmdLineSwitch(const QString& Name);
