#pragma once

#include <QString>

// The version information of this program, written into the build by CMake (see
// src/platform/CMakeLists.txt): it stands in for the version resource an executable carries.

// The four numbers of the file version, most significant first, joined by "." ("1.0.0.0").
QString ExecutableFileVersion();
// The text of a version string such as "FileDescription" or "InternalName", the key compared
// without regard to case; "" for a key the program does not carry.
QString ExecutableVersionValue(const QString& Key);
// The server patch this client requires, which the start-up names when the server lacks it
// ("QL*1.0*1"); a setting of the build, not a version string.
QString RequiredServerPatch();
