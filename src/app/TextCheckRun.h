#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class ITextChecker;

// Whether a word of a note is left out of the spelling check: all capitals (abbreviations),
// with a digit, or part of a web, mail or file address.
bool IsSkippedWord(const QString& Token, const QString& Word);

// One spelling or grammar check of a text, without a window: it steps through what the checker
// flags (unknown words, or sentences that do not link), and takes the user's changes into its
// text as it goes.
class TTextCheckRun {
public:
    TTextCheckRun(ITextChecker& Checker, const QString& Text, bool Spell);

    // Moves to the next flagged item after the current one; false at the end of the text.
    bool Next();

    const QString& Text() const { return FText; }
    bool Spell() const { return FSpell; }
    // The flagged item: where it is in the text, and what it says.
    qsizetype Start() const { return FStart; }
    qsizetype Length() const { return FLength; }
    QString Flagged() const { return FText.mid(FStart, FLength); }
    // Always offered for an unknown word; none for a sentence.
    QStringList Suggestions() const;

    // The flagged item becomes Replacement, and the check goes on after it.
    void Change(const QString& Replacement);
    // The check goes on after the flagged item; with IgnoreAll, the word is not flagged again.
    void Ignore();
    void IgnoreAll();

private:
    bool NextWord();
    bool NextSentence();

    ITextChecker& FChecker;
    QString FText;
    const bool FSpell;
    qsizetype FStart = 0;
    qsizetype FLength = 0;
    qsizetype FFrom = 0; // where the search for the next item begins
    QSet<QString> FIgnored;
};
