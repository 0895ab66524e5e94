#pragma once

#include <QString>

// The driver binds a null text as SQL NULL, which the clinical tables refuse: an empty text is
// stored as empty.
inline QString StoredText(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}
