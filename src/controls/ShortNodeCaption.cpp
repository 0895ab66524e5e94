/*
 * Walks Text and Prev together up to their first difference, keeping the last word start reached
 * in cut, then puts the words before cut in brackets behind the rest.
 */
#include "ShortNodeCaption.h"

QString ShortNodeCaption(const QString& Text, const QString& Prev) {
    // Positions count from 1, as the cut is described.
    const auto at = [](const QString& S, qsizetype I) { return S.at(I - 1); };
    qsizetype cut = 1;
    for (qsizetype i = 1; i <= Text.size(); ++i) {
        const bool wordStart = at(Text, i) == u' ' || (i > 1 && at(Text, i - 1) == u' ');
        const bool lastOfBoth = i == Text.size() && i == Prev.size() && at(Text, i) == at(Prev, i);
        if (wordStart || lastOfBoth)
            cut = i;
        // Tested after cut is set, so a differing first letter still starts a word: "BONE MARROW
        // ASPIRATE" after "BONE MARROW BIOPSY" stops with cut at 13.
        if (i > Prev.size() || at(Text, i) != at(Prev, i))
            break;
    }
    if (cut == 1)
        return Text;
    if (cut == Text.size())
        return QStringLiteral("Same as above (") + Text + u')';
    return Text.mid(cut - 1) + QStringLiteral(" (") + Text.left(cut - 1).trimmed() + u')';
}
