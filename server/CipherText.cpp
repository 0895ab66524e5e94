/*
 * Recognises enciphered text by its two end characters alone.
 */
#include "CipherText.h"

#include "broker/wire/KOFCipher.h"

bool IsEnciphered(const QString& text) {
    const qsizetype rows = CipherRows().size();
    const auto isRowMark = [rows](QChar mark) { return mark.unicode() >= 32 && mark.unicode() < 32 + rows; };
    // The size test must come before front() and back(), which need non-empty text.
    return text.size() >= 2 && isRowMark(text.front()) && isRowMark(text.back());
}
