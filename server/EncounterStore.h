#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class HalvoStore;

// The encounter package's data: what each location asks and offers (its encounter forms, kept
// as the lines the form procedures send), item types and the locations' exclusions, procedure
// modifiers, the small code sets, active problems, the lexicon, inactive providers and GAF
// scores. Failures throw Exception.
struct EncounterLocation {
    qint64 Location = 0;
    int AskLevel = 0; // how strongly encounter data is asked for at signing, 0 to 7
    bool ForceEntry = false;
    bool AlwaysCheckout = false;
    bool NonCount = false;
    bool AutoVisitType = false;
    bool MentalHealth = false; // GAF scores are taken here
    qint64 DefaultProvider = 0;
};

// Kinds: "IMM", "SK", "PED", "HF", "XAM". Text is the type's line, IEN^name^...
struct ItemType {
    QString Kind;
    qint64 Ien = 0;
    QString Text;
    bool BringsProcedure = false;
};

struct Modifier {
    qint64 Ien = 0;
    QString Name;
    QString Code;
};

struct GafScore {
    qint64 Id = 0;
    int Score = 0;
    QString DeterminedAt; // Tabulon
    qint64 Staff = 0;
    QString Comment;
};

class EncounterStore {
public:
    explicit EncounterStore(HalvoStore& store) : FStore(store) {}

    // The code set of a file and field the encounter items use; nothing for any other pair, so
    // no client text ever names a table.
    static std::optional<QString> CodeSetOf(const QString& file, const QString& field);

    void SetLocation(const EncounterLocation& location);
    void AddFormLines(qint64 location, const QString& form, const QStringList& lines);
    void AddItemType(const ItemType& type);
    void AddExclusion(qint64 location, int type, qint64 ien);
    void AddModifier(const Modifier& modifier);
    void SetProcedureModifiers(const QString& procedure, const QList<qint64>& modifiers);
    // Lines code^name, in their order.
    void AddCodeSet(const QString& codeSet, const QStringList& codes);
    void AddActiveProblems(qint64 dfn, const QStringList& lines);
    // Lines in the lexicon's reply format, the term in piece 2; sub-terms of the term coded Under
    // are found only by that code.
    void AddLexiconTerms(const QString& application, const QStringList& lines, const QString& under = QString());
    void SetInactiveProvider(qint64 duz);

    // A location without a row of its own has the defaults.
    EncounterLocation Location(qint64 location) const;
    QStringList FormLines(qint64 location, const QString& form) const;
    QList<ItemType> ItemTypes(const QString& kind) const;
    std::optional<ItemType> FindItemType(const QString& kind, qint64 ien) const;
    QList<qint64> Exclusions(qint64 location, int type) const;
    std::optional<Modifier> FindModifier(qint64 ien) const;
    QList<Modifier> ProcedureModifiers(const QString& procedure) const;
    QStringList CodeSet(const QString& codeSet) const;
    QStringList ActiveProblems(qint64 dfn) const;
    // The lines whose term holds the text, without regard to case.
    QStringList LexiconMatches(const QString& application, const QString& text) const;
    // The terms of every application holding the text; sub-terms are not counted.
    int LexiconFrequency(const QString& text) const;
    // The line of the lexicon entry, found by its number in piece 1 ("+" for one with children).
    std::optional<QString> LexiconEntry(const QString& application, qint64 number) const;
    bool IsInactiveProvider(qint64 duz) const;

    // Whether the site takes GAF scores at all, and where its rating scale is explained.
    void SetGafPermission(bool allowed, const QString& reference);
    bool GafAllowed() const;
    QString GafReference() const;
    void AddGafScore(qint64 dfn, int score, const QString& determinedAt, qint64 staff, qint64 enteredBy,
                     const QString& comment = QString());
    // The latest first.
    QList<GafScore> GafScores(qint64 dfn, int limit) const;

private:
    HalvoStore& FStore;
};
