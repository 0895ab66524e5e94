#pragma once

#include "common/Pieces.h"

#include <QString>

// The lists compare texts as the server sorts them: ordinal, letters a to z folded to capitals.

inline bool SameText(const QString& A, const QString& B) {
    return CompareOrdinalText(A, B, true) == 0;
}

inline bool StartsWithText(const QString& Text, const QString& Prefix) {
    return Text.size() >= Prefix.size() && SameText(Text.left(Prefix.size()), Prefix);
}

// Low <= S <= High.
inline bool TextInRange(const QString& S, const QString& Low, const QString& High) {
    return CompareOrdinalText(Low, S, true) <= 0 && CompareOrdinalText(S, High, true) <= 0;
}
