/*
 * Answers the spelling questions from an Enchant dictionary and the grammar question from a
 * link-grammar parse. Loading builds the broker, the dictionary, the grammar and the parse options
 * in that order, releases what it already holds when a step fails, and hands all four to one
 * checker object that frees them. Where the grammar side cannot reach a verdict, the sentence
 * counts as linking, so the user is shown only definite failures.
 */
#include "TextChecker.h"

#include <enchant.h>
#include <link-grammar/link-includes.h>

#include <QByteArray>

namespace {

const char* const SpellProvider = "hunspell";
// A sentence that takes longer than this is not flagged: the check must not hang on a long one.
constexpr int MaxParseSeconds = 5;

// Enchant calls this back during enchant_dict_describe; the name is copied into the QByteArray
// behind UserData.
void NoteProvider(const char* const, const char* const ProviderName, const char* const, const char* const,
                  void* UserData) {
    *static_cast<QByteArray*>(UserData) = ProviderName;
}

class TEnchantLinkGrammarChecker : public ITextChecker {
public:
    // Takes ownership of all four handles; the caller must not free them afterwards.
    TEnchantLinkGrammarChecker(EnchantBroker* Broker, EnchantDict* Dict, Dictionary Grammar, Parse_Options Options)
        : FBroker(Broker), FDict(Dict), FGrammar(Grammar), FOptions(Options) {}

    ~TEnchantLinkGrammarChecker() override {
        parse_options_delete(FOptions);
        dictionary_delete(FGrammar);
        // The dictionary belongs to the broker and has to be released before it.
        enchant_broker_free_dict(FBroker, FDict);
        enchant_broker_free(FBroker);
    }

    bool IsKnownWord(const QString& Word) override {
        const QByteArray word = Word.toUtf8();
        // Enchant returns 0 for a word it finds; a positive result (not found) and a negative one
        // (error) both count as unknown.
        return enchant_dict_check(FDict, word.constData(), word.size()) == 0;
    }

    QStringList Suggestions(const QString& Word) override {
        // Enchant takes the length in UTF-8 bytes, which can exceed the number of characters in
        // Word.
        const QByteArray word = Word.toUtf8();
        size_t count = 0;
        char** suggestions = enchant_dict_suggest(FDict, word.constData(), word.size(), &count);
        QStringList result;
        for (size_t i = 0; i < count; ++i)
            result += QString::fromUtf8(suggestions[i]);
        if (suggestions)
            enchant_dict_free_string_list(FDict, suggestions);
        return result;
    }

    bool SentenceLinks(const QString& Sentence) override {
        const QByteArray text = Sentence.toUtf8();
        Sentence_s* sentence = sentence_create(text.constData(), FGrammar);
        if (!sentence)
            return true;
        bool links = true;
        // No complete linkage means a flagged sentence, unless the parse ran out of time. A failed
        // split or a negative parse result leaves links true.
        if (sentence_split(sentence, FOptions) >= 0 && sentence_parse(sentence, FOptions) == 0)
            links = parse_options_timer_expired(FOptions);
        sentence_delete(sentence);
        return links;
    }

private:
    EnchantBroker* FBroker;
    EnchantDict* FDict;
    Dictionary FGrammar;
    Parse_Options FOptions;
};

// Only complete linkages count: one that needs a null link means the sentence does not link.
Parse_Options StrictParseOptions() {
    Parse_Options options = parse_options_create();
    parse_options_set_verbosity(options, 0);
    parse_options_set_min_null_count(options, 0);
    parse_options_set_max_null_count(options, 0);
    // One linkage is enough, since only its existence matters.
    parse_options_set_linkage_limit(options, 1);
    parse_options_set_max_parse_time(options, MaxParseSeconds);
    return options;
}

} // namespace

std::unique_ptr<ITextChecker> LoadTextChecker(const QString& Language) {
    EnchantBroker* broker = enchant_broker_init();
    if (!broker)
        return nullptr;
    const QByteArray language = Language.toUtf8();
    enchant_broker_set_ordering(broker, language.constData(), SpellProvider);
    EnchantDict* dict = enchant_broker_request_dict(broker, language.constData());
    QByteArray provider;
    if (dict)
        enchant_dict_describe(dict, NoteProvider, &provider);
    // The ordering is just a preference, and Enchant may still serve the language from another
    // provider, so the one actually used is compared by name.
    if (!dict || provider != SpellProvider) {
        if (dict)
            enchant_broker_free_dict(broker, dict);
        enchant_broker_free(broker);
        return nullptr;
    }
    Dictionary grammar = dictionary_create_lang("en");
    if (!grammar) {
        enchant_broker_free_dict(broker, dict);
        enchant_broker_free(broker);
        return nullptr;
    }
    return std::make_unique<TEnchantLinkGrammarChecker>(broker, dict, grammar, StrictParseOptions());
}
