#pragma once

#include <QString>

// Needle occurs within Hay; an empty needle occurs nowhere, so an empty narrative or code never
// matches every item.
inline bool OccursWithin(const QString& Needle, const QString& Hay) {
    return !Needle.isEmpty() && Hay.contains(Needle);
}
