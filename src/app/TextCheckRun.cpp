/*
 * Steps through a text from FFrom, asking the checker about one word or one sentence at a time and
 * storing the first it flags as FStart and FLength. Change and Ignore then move FFrom past that
 * item, so each flagged item must be answered before Next is called again, or the same one comes
 * back. Both act on the stored range, so they need a Next that returned true.
 */
#include "TextCheckRun.h"

#include "TextChecker.h"

#include <QRegularExpression>

namespace {

// A run of letters, digits and inner apostrophes is a word.
const QRegularExpression WordPattern(QStringLiteral("[\\p{L}\\p{N}]+(?:'[\\p{L}\\p{N}]+)*"));
// Blank-separated; an address is judged whole.
const QRegularExpression TokenPattern(QStringLiteral("\\S+"));
// A sentence ends at its stop and the blank after it, or at an empty line.
const QRegularExpression SentenceEnd(QStringLiteral("[.!?]+(?=\\s|$)|\\n\\s*\\n"));

bool IsAddress(const QString& Token) {
    static const QRegularExpression address(
        QStringLiteral("://|^www\\.|^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$|^[A-Za-z]:[\\\\/]|^~?/|^\\\\\\\\|"
                       "[/\\\\][^/\\\\]*\\.\\w+$"),
        QRegularExpression::CaseInsensitiveOption);
    return address.match(Token).hasMatch();
}

bool HasDigit(const QString& Word) {
    for (const QChar c : Word)
        if (c.isDigit())
            return true;
    return false;
}

// A word without letters is not all capitals, and one small letter is enough to have it checked:
// "ECG" is skipped, "ECGs" is not.
bool IsAllCaps(const QString& Word) {
    bool letters = false;
    for (const QChar c : Word) {
        if (c.isLower())
            return false;
        letters = letters || c.isLetter();
    }
    return letters;
}

} // namespace

bool IsSkippedWord(const QString& Token, const QString& Word) {
    return IsAddress(Token) || HasDigit(Word) || IsAllCaps(Word);
}

TTextCheckRun::TTextCheckRun(ITextChecker& Checker, const QString& Text, bool Spell)
    : FChecker(Checker), FText(Text), FSpell(Spell) {}

bool TTextCheckRun::Next() {
    return FSpell ? NextWord() : NextSentence();
}

bool TTextCheckRun::NextWord() {
    auto tokens = TokenPattern.globalMatch(FText, FFrom);
    while (tokens.hasNext()) {
        const QRegularExpressionMatch token = tokens.next();
        auto words = WordPattern.globalMatch(token.captured());
        while (words.hasNext()) {
            const QRegularExpressionMatch word = words.next();
            // The word was matched inside its token, so its offset is added to the token's to give
            // a place in FText.
            const qsizetype start = token.capturedStart() + word.capturedStart();
            if (start < FFrom || IsSkippedWord(token.captured(), word.captured()) ||
                FIgnored.contains(word.captured()) || FChecker.IsKnownWord(word.captured()))
                continue;
            FStart = start;
            FLength = word.capturedLength();
            return true;
        }
    }
    FStart = FLength = 0;
    return false;
}

bool TTextCheckRun::NextSentence() {
    qsizetype from = FFrom;
    while (from < FText.size()) {
        // The search always moves on, because a match takes in at least one character and without
        // a match the rest of the text is the last sentence.
        const QRegularExpressionMatch end = SentenceEnd.match(FText, from);
        const qsizetype stop = end.hasMatch() ? end.capturedEnd() : FText.size();
        const QString sentence = FText.mid(from, stop - from);
        const QString trimmed = sentence.trimmed();
        // Line breaks and repeated blanks inside the sentence are reduced to single blanks for the
        // checker only; the flagged range still covers the original text.
        if (!trimmed.isEmpty() && !FChecker.SentenceLinks(QString(trimmed).simplified())) {
            // In "Well. He go." the second piece starts at 5 with a blank, so FStart becomes 6 and
            // FLength 6.
            FStart = from + sentence.indexOf(trimmed);
            FLength = trimmed.size();
            return true;
        }
        from = stop;
    }
    FStart = FLength = 0;
    return false;
}

QStringList TTextCheckRun::Suggestions() const {
    return FSpell ? FChecker.Suggestions(Flagged()) : QStringList();
}

void TTextCheckRun::Change(const QString& Replacement) {
    FText.replace(FStart, FLength, Replacement);
    // The replacement itself is not checked again.
    FFrom = FStart + Replacement.size();
}

void TTextCheckRun::Ignore() {
    FFrom = FStart + FLength;
}

void TTextCheckRun::IgnoreAll() {
    FIgnored.insert(Flagged());
    Ignore();
}
