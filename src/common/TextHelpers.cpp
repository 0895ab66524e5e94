/*
 * Converts text between what people type or paste, what the server holds and what the screen can
 * show: case, character set, line width and numbers. The functions keep no state between calls and
 * return new values, except ToMixedCaseList, which runs ToMixedCase over the items of the caller's
 * list in place. Both WrapToWidth overloads share one algorithm that first cuts the text into
 * words and then fills lines, with the measuring passed in as a function. The constants at the top
 * are data: the exceptions for ToMixedCase and the break sets for WrapToWidth's callers.
 */
#include "TextHelpers.h"

#include <QFontMetrics>
#include <QLocale>
#include <cmath>
#include <utility>

// Matched without regard to case and written out as spelled here. The order is free, because the
// letter test in ToMixedCase keeps a short numeral from matching inside a longer one.
const QStringList MixedCaseExceptions = {
    QStringLiteral("II"),   QStringLiteral("III"), QStringLiteral("IV"), QStringLiteral("VI"),
    QStringLiteral("VII"),  QStringLiteral("VIII"), QStringLiteral("IX"), QStringLiteral("-KW"),
};

// The two quote characters stand in both sets: WrapToWidth lets a quote close a word in progress
// and otherwise open a new one.
const TCharSet WrapBreakBefore = {u'"', u'\'', u'(', u'[', u'{'};
const TCharSet WrapBreakAfter = {u'"', u'\'', u')', u',', u'-', u'.', u'/',
                                 u':', u';',  u'=', u'?', u']', u'}'};

namespace {

// Digits are not separators, so "3RD" becomes "3rd".
bool IsMixedCaseSeparator(QChar C) {
    switch (C.unicode()) {
    case u' ':
    case u'\'':
    case u',':
    case u'-':
    case u'.':
    case u'/':
    case u'[':
    case u'^':
        return true;
    default:
        return false;
    }
}

// Word processors turn quotes and dashes typographic; dropping them would join or cut words
// ("don't" becoming "dont"), so they go out as the ASCII the server can hold.
QString AsciiLookAlike(char16_t C) {
    switch (C) {
    case u'\u2018':
    case u'\u2019':
        return QStringLiteral("'");
    case u'\u201C':
    case u'\u201D':
        return QStringLiteral("\"");
    case u'\u2013':
    case u'\u2014':
        return QStringLiteral("-");
    case u'\u2026':
        return QStringLiteral("...");
    default:
        return QStringLiteral("?");
    }
}

} // namespace

QChar CharAt(const QString& Text, int Position) {
    if (Position < 1 || Position > Text.size())
        return QChar(u'\0');
    return Text.at(Position - 1);
}

QString RemoveChar(const QString& Text, QChar Ch) {
    QString result = Text;
    result.remove(Ch);
    return result;
}

QString ToMixedCase(const QString& Text, bool NoExceptions) {
    QString result = Text;
    const qsizetype n = Text.size();
    // Decisions read Text and changes go to result, so an earlier change cannot sway a later one.
    // The loop starts at 1 because it looks one character back; the first character stays as it
    // came.
    for (qsizetype p = 1; p < n; ++p) {
        const QChar before = Text.at(p - 1);
        const QChar c = Text.at(p);
        // The last branch below handles the possessive: in "JOHN'S BOOK" the S has a letter before
        // the apostrophe and a blank after it, giving "John's Book", while in "O'SHEA" an H
        // follows and the S stays a capital.
        const bool afterSeparator = IsMixedCaseSeparator(before);
        if (!afterSeparator && c.isUpper())
            result[p] = c.toLower();
        else if (afterSeparator && c.isLower())
            result[p] = c.toUpper();
        else if (c == u'S' && before == u'\'' && p >= 2 && Text.at(p - 2).isLetter()
                 && (p + 1 == n || IsMixedCaseSeparator(Text.at(p + 1))))
            result[p] = u's';
    }
    if (NoExceptions)
        return result;
    for (const QString& word : MixedCaseExceptions) {
        // The leading blank means a word at the very start of the text is not matched. Needle and
        // replacement have the same length, so positions stay valid while result is edited.
        const QString needle = u' ' + word;
        for (qsizetype at = result.indexOf(needle, 0, Qt::CaseInsensitive); at >= 0;
             at = result.indexOf(needle, at + 1, Qt::CaseInsensitive)) {
            const qsizetype after = at + needle.size();
            // "Ward Iii" must not take the "II" of "III".
            if (after == result.size() || !result.at(after).isLetter())
                result.replace(at + 1, word.size(), word);
        }
    }
    return result;
}

void ToMixedCaseList(TStringList& List) {
    const bool wasSorted = List.Sorted();
    // A sorted list refuses SetStrings.
    List.SetSorted(false);
    try {
        for (int i = 0; i < List.Count(); ++i)
            List.SetStrings(i, ToMixedCase(List.Strings(i)));
    } catch (...) {
        List.SetSorted(wasSorted);
        throw;
    }
    List.SetSorted(wasSorted);
}

QString FilteredText(const QString& Text, int TabWidth) {
    // At least 1, since the tab step below divides by it.
    const int tabWidth = MaxOf(TabWidth, 1);
    QString result;
    result.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        // Codes below 32 other than tab, line feed and carriage return match no branch and vanish.
        const char16_t c = Text.at(i).unicode();
        // Fills up to the next tab stop, counted in the output: with width 8, "abc" and a tab get
        // 5 blanks, and a tab already on a stop gets 8.
        if (c == u'\t')
            result += QString(tabWidth - result.size() % tabWidth, u' ');
        else if (c == u'\n' || c == u'\r' || c == 160)
            result += u' ';
        else if ((c >= 32 && c <= 127) || (c >= 161 && c <= 255))
            result += QChar(c);
        else if (c >= 128 && c <= 159)
            result += u'?';
        else if (c > 255) {
            result += AsciiLookAlike(c);
            // One "?" for a character outside the basic plane, not one per half.
            if (QChar::isHighSurrogate(c) && i + 1 < Text.size() && Text.at(i + 1).isLowSurrogate())
                ++i;
        }
    }
    // "ab" with three blanks has size 5: end walks from 4 back to 2 and truncate(3) leaves "ab"
    // and one blank. A text of blanks alone ends as a single blank.
    if (result.endsWith(u' ')) {
        qsizetype end = result.size() - 1;
        while (end > 0 && result.at(end - 1) == u' ')
            --end;
        result.truncate(end + 1);
    }
    return result;
}

std::unique_ptr<TStringList> WrapToWidth(const QString& Text, int Width, const TTextMeasure& Measure,
                                         const TCharSet& BreakBefore, const TCharSet& BreakAfter) {
    QStringList words;
    QString word;
    const auto endWord = [&] {
        if (!word.isEmpty())
            words.append(std::exchange(word, QString()));
    };
    // Only tab, CR and blank part words: a line feed stays inside its word.
    for (const QChar c : Text) {
        if (c == u'\t' || c == u'\r' || c == u' ') {
            endWord();
        } else if (!word.isEmpty() && BreakAfter.contains(c)) {
            // Tested before BreakBefore, so a closing quote stays with its word: "hi" in quotes
            // remains one piece.
            word += c;
            endWord();
        } else if (BreakBefore.contains(c)) {
            endWord();
            word = c;
        } else {
            word += c;
        }
    }
    // The last word has no separator behind it to end it.
    endWord();

    QStringList lines;
    for (const QString& w : std::as_const(words)) {
        // The first word is taken unmeasured, so a too-wide word still gets a line; empty text
        // gives an empty list.
        if (lines.isEmpty()) {
            lines.append(w);
            continue;
        }
        // The whole candidate line is measured, not the sum of its words, and one exactly Width
        // wide still fits. Runs of blanks in Text shrink to one here.
        const QString joined = lines.last() + u' ' + w;
        if (Measure(joined) > Width)
            lines.append(w);
        else
            lines.last() = joined;
    }
    auto result = std::make_unique<TStringList>();
    result->Assign(lines);
    return result;
}

std::unique_ptr<TStringList> WrapToWidth(const QString& Text, int Width, const QFontMetrics& Metrics,
                                         const TCharSet& BreakBefore, const TCharSet& BreakAfter) {
    // Capturing Metrics by reference is enough, as the function is used during this call alone.
    return WrapToWidth(
        Text, Width, [&Metrics](const QString& S) { return Metrics.horizontalAdvance(S); }, BreakBefore,
        BreakAfter);
}

double StrToFloatDef(const QString& Text, double Default) {
    QLocale c = QLocale::c();
    // "1,000" is not a server number; without this the C locale would read it as 1000.
    c.setNumberOptions(c.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(Text.trimmed(), &ok);
    // The C locale also reads "inf" and "nan" as numbers; isfinite turns those into Default, as a
    // failed or empty conversion does.
    return ok && std::isfinite(value) ? value : Default;
}
