#pragma once

#include "ExceptionStacks.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class TMapParser;

// A run-time code address as an address of the map: minus the program's load bias, and only
// inside the program's own executable segment. Anything else (Qt, the C library) has none.
bool ToMapAddress(uintptr_t Address, uint32_t& MapAddress);

// "[%p]" of an address: the map address in 8 hexadecimal digits inside the program, the
// run-time address in 16 elsewhere.
QString AddressTag(uintptr_t Address);

// The trace lines of a stack, at most 50: "[%p] routine (Line n, "unit")" for each address a
// unit of the map covers, others left out; without a loaded map every address as "[%p]".
QStringList TraceLines(const TExceptionStack& Stack, const TMapParser* Map);
