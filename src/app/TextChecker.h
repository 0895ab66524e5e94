#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// What the spelling and grammar check asks of its dictionaries: whether a word is known, what
// to offer in its place, and whether a sentence links as a whole.
class ITextChecker {
public:
    virtual ~ITextChecker() = default;
    virtual bool IsKnownWord(const QString& Word) = 0;
    virtual QStringList Suggestions(const QString& Word) = 0;
    // False when the sentence links only by leaving some of its words out.
    virtual bool SentenceLinks(const QString& Sentence) = 0;
};

// The hunspell dictionary of Language through Enchant, and link-grammar's English; none when
// either cannot be loaded.
std::unique_ptr<ITextChecker> LoadTextChecker(const QString& Language = QStringLiteral("en_US"));
