#pragma once

#include <QString>
#include <cstdint>

// The standard CRC-32 of a file's bytes (reflected polynomial EDB88320, start FFFFFFFF, final
// complement); 0 for a file that cannot be opened, and for an empty one.
uint32_t CRC32ForFile(const QString& FileName);
