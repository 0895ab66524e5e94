#pragma once

#include <QString>

// Version information exists for this program only (platform/VersionResource.h): for any
// other file these give "", as for a file without a version resource.
QString FileVersionText(const QString& FileName);
QString FileVersionValue(const QString& FileName, const QString& Key);

// The first two numbers of a dotted version text; a missing or non-numeric part gives 0.
void SplitVersion(const QString& Text, int& Major, int& Minor);

// Compares the first four dot-separated numbers piece by piece and returns the difference of
// the first pieces that differ (negative when A is older), 0 when all four agree. A missing,
// empty or non-numeric piece raises EConvertError.
int CompareVersionText(const QString& A, const QString& B);

// There is no separate memory-manager library on this platform to be missing or out of date.
bool MemoryManagerDllOK();
