#pragma once

#include "platform/StringList.h"

#include <QChar>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QFontMetrics;

using TCharSet = QSet<QChar>;
// Pixel width of a text on the surface it will be drawn on.
using TTextMeasure = std::function<int(const QString& Text)>;

// Words ToMixedCase writes in capitals after a blank: Roman numerals and the "-KW" suffix.
extern const QStringList MixedCaseExceptions;
// The break sets every caller of WrapToWidth passes.
extern const TCharSet WrapBreakBefore;
extern const TCharSet WrapBreakAfter;

// Position is 1-based; outside the text the result is the character with code 0.
QChar CharAt(const QString& Text, int Position);
QString RemoveChar(const QString& Text, QChar Ch);

// Server names arrive in capitals ("SMITH,JOHN Q"); this gives "Smith,John Q", "O'Brien",
// "John's Book", and keeps the MixedCaseExceptions in capitals unless NoExceptions.
QString ToMixedCase(const QString& Text, bool NoExceptions = false);
// A sorted list is unsorted for the conversion and sorted again afterwards, also on an exception.
void ToMixedCaseList(TStringList& List);

// Text made fit for the server's 8-bit fields: tabs expanded, line breaks and controls removed,
// trailing blanks cut to one. Common typographic punctuation becomes its ASCII look-alike, other
// characters beyond 8 bits "?", so pasted text loses no word silently.
QString FilteredText(const QString& Text, int TabWidth = 8);

// The lines Text fills at Width, greedily; a word wider than Width stands alone, unsplit.
std::unique_ptr<TStringList> WrapToWidth(const QString& Text, int Width, const TTextMeasure& Measure,
                                         const TCharSet& BreakBefore, const TCharSet& BreakAfter);
std::unique_ptr<TStringList> WrapToWidth(const QString& Text, int Width, const QFontMetrics& Metrics,
                                         const TCharSet& BreakBefore, const TCharSet& BreakAfter);

// Numbers come from the server: "." is the decimal separator whatever the user's locale.
double StrToFloatDef(const QString& Text, double Default);

inline int MaxOf(int A, int B) {
    return A > B ? A : B;
}

inline int MinOf(int A, int B) {
    return A < B ? A : B;
}
