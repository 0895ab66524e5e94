/*
 * Turns the "encounter" object of a parsed JSON seed into typed lists, then writes those lists to
 * the database. From does the reading: its helpers check one value at a time and throw a BadEntry
 * that carries the JSON path of the wrong value, which From rethrows as an Exception naming the
 * seed file. It touches no store, so a wrong entry is reported before anything is written. ApplyTo
 * takes the finished seed and passes it to an EncounterStore within one transaction call, without
 * checking the values again.
 */
#include "EncounterSeed.h"

#include "HalvoStore.h"

#include "platform/Exception.h"

#include <QJsonArray>
#include <QSet>

namespace {

// Carries the JSON path and the broken rule from a helper up to From. The helpers don't know the
// file's name, so From adds it when it catches this.
struct BadEntry {
    QString Why;
};

// Keys of a location's "forms" must match one of these exactly; the lookup is case-sensitive, so
// "imm" is refused. The item kinds below are form names too, while VISIT, DIAG and PROC have no
// item types.
const QSet<QString> kForms = {QStringLiteral("VISIT"), QStringLiteral("DIAG"), QStringLiteral("PROC"),
                              QStringLiteral("IMM"),   QStringLiteral("SK"),   QStringLiteral("PED"),
                              QStringLiteral("HF"),    QStringLiteral("XAM")};
const QSet<QString> kItemKinds = {QStringLiteral("IMM"), QStringLiteral("SK"), QStringLiteral("PED"),
                                  QStringLiteral("HF"), QStringLiteral("XAM")};
const QSet<QString> kLexiconApplications = {QStringLiteral("ICD"), QStringLiteral("CHP"), QStringLiteral("TWAF")};
// The exclusion types of the item kinds, as "QLWJOV GET EXCLUDED" numbers them.
const QHash<QString, int> kExclusionTypes = {{QStringLiteral("immunizations"), 1},
                                             {QStringLiteral("skinTests"), 2},
                                             {QStringLiteral("education"), 3},
                                             {QStringLiteral("healthFactors"), 4},
                                             {QStringLiteral("exams"), 5}};

// A missing key arrives as an undefined value and fails isDouble(), so this also makes a key
// required. The text "5" is refused as well, and 2.5 fails because toInteger() gives 0 for a
// number with a fraction.
qint64 Whole(const QJsonValue& value, const QString& where) {
    const qint64 number = value.toInteger();
    if (!value.isDouble() || number <= 0 || number != value.toDouble())
        throw BadEntry{where + QStringLiteral(" must be a positive whole number")};
    return number;
}

// An empty array is accepted and gives an empty list, but a missing key is not an array and
// throws. Callers with an optional list test contains() first. The index goes into the path, so
// the error points at the single wrong number.
QList<qint64> Iens(const QJsonValue& value, const QString& where) {
    if (!value.isArray())
        throw BadEntry{where + QStringLiteral(" must be an array of numbers")};
    QList<qint64> iens;
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i)
        iens += Whole(array[i], QStringLiteral("%1[%2]").arg(where).arg(i));
    return iens;
}

// Lines of '^' records; none may hold a line break, which the wire would split.
QStringList Lines(const QJsonValue& value, const QString& where) {
    // A missing key throws here too. Where the list may be absent, the caller either tests
    // contains() or passes value.toArray(), which turns a missing value into an empty array.
    if (!value.isArray())
        throw BadEntry{where + QStringLiteral(" must be an array of texts")};
    QStringList lines;
    for (const QJsonValue& line : value.toArray()) {
        if (!line.isString() || line.toString().isEmpty() || line.toString().contains(u'\n'))
            throw BadEntry{where + QStringLiteral(" must hold non-empty one-line texts")};
        lines += line.toString();
    }
    return lines;
}

QJsonObject Object(const QJsonValue& value, const QString& where) {
    if (!value.isObject())
        throw BadEntry{where + QStringLiteral(" must be an object")};
    return value.toObject();
}

template <typename Read>
void ForEach(const QJsonObject& o, const QString& key, const QString& where, Read read) {
    // A missing key gives an empty array, so the section is optional and read is never called. The
    // path handed to read looks like "encounter.locations[0]", and the readers append their own
    // field names to it.
    const QJsonArray array = o.value(key).toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString at = QStringLiteral("%1.%2[%3]").arg(where, key).arg(i);
        read(Object(array[i], at), at);
    }
}

// Just "location" is required. The flags fall back to false and the level to 0 when their keys are
// absent, and absent forms or exclusions leave empty lists.
EncounterSeed::SeedLocation ReadLocation(const QJsonObject& o, const QString& at) {
    EncounterSeed::SeedLocation seed;
    EncounterLocation& l = seed.Flags;
    l.Location = Whole(o.value(QStringLiteral("location")), at + QStringLiteral(".location"));
    l.AskLevel = o.value(QStringLiteral("askLevel")).toInt(0);
    if (l.AskLevel < 0 || l.AskLevel > 7)
        throw BadEntry{at + QStringLiteral(".askLevel must be 0 to 7")};
    l.ForceEntry = o.value(QStringLiteral("forceEntry")).toBool(false);
    l.AlwaysCheckout = o.value(QStringLiteral("alwaysCheckout")).toBool(false);
    l.NonCount = o.value(QStringLiteral("nonCount")).toBool(false);
    l.AutoVisitType = o.value(QStringLiteral("autoVisitType")).toBool(false);
    l.MentalHealth = o.value(QStringLiteral("mentalHealth")).toBool(false);
    // The key is tested first because Whole would refuse a missing value. Without it the field
    // keeps the default of EncounterLocation; writing 0 in the seed to mean "none" is an error.
    if (o.contains(QStringLiteral("defaultProvider")))
        l.DefaultProvider = Whole(o.value(QStringLiteral("defaultProvider")), at + QStringLiteral(".defaultProvider"));
    const QJsonObject forms = o.value(QStringLiteral("forms")).toObject();
    for (auto form = forms.begin(); form != forms.end(); ++form) {
        if (!kForms.contains(form.key()))
            throw BadEntry{at + QStringLiteral(".forms names the unknown form ") + form.key()};
        seed.Forms += {form.key(), Lines(form.value(), at + QStringLiteral(".forms.") + form.key())};
    }
    const QJsonObject excluded = o.value(QStringLiteral("excluded")).toObject();
    for (auto kind = excluded.begin(); kind != excluded.end(); ++kind) {
        if (!kExclusionTypes.contains(kind.key()))
            throw BadEntry{at + QStringLiteral(".excluded names the unknown kind ") + kind.key()};
        // Flattens the lists by kind into pairs of type number and IEN: "skinTests": [4, 9]
        // becomes (2, 4) and (2, 9).
        for (qint64 ien : Iens(kind.value(), at + QStringLiteral(".excluded.") + kind.key()))
            seed.Exclusions += {kExclusionTypes.value(kind.key()), ien};
    }
    return seed;
}

// Reads the item types grouped by kind. The order within a kind's array is kept in the list, and
// the store later numbers the types in that order.
void ReadItemTypes(EncounterSeed& seed, const QJsonObject& o, const QString& where) {
    for (auto kind = o.begin(); kind != o.end(); ++kind) {
        if (!kItemKinds.contains(kind.key()))
            throw BadEntry{where + QStringLiteral(" names the unknown kind ") + kind.key()};
        const QJsonArray types = kind.value().toArray();
        for (qsizetype i = 0; i < types.size(); ++i) {
            const QString at = QStringLiteral("%1.%2[%3]").arg(where, kind.key()).arg(i);
            const QJsonObject type = Object(types[i], at);
            // Wrapping the single value in an array lets Lines apply its text checks to it. A
            // missing "line" becomes null in the array and throws, so first() has an element
            // whenever it is reached.
            const QString line =
                Lines(QJsonArray{type.value(QStringLiteral("line"))}, at + QStringLiteral(".line")).first();
            bool isNumber = false;
            // The IEN is taken out of the line for lookups, but the line is kept whole:
            // "12^TETANUS" gives IEN 12 and the text "12^TETANUS".
            const qint64 ien = line.section(u'^', 0, 0).toLongLong(&isNumber);
            if (!isNumber || ien <= 0)
                throw BadEntry{at + QStringLiteral(".line must begin with the type's IEN")};
            seed.ItemTypes +=
                ItemType{kind.key(), ien, line, type.value(QStringLiteral("bringsProcedure")).toBool(false)};
        }
    }
}

} // namespace

// Builds the whole seed or throws; no partly read seed is returned. A root without "encounter"
// gives a seed of defaults and empty lists, and applying that still writes the GAF permission as
// not allowed.
EncounterSeed EncounterSeed::From(const QJsonObject& root, const QString& path) {
    try {
        EncounterSeed seed;
        const QString where = QStringLiteral("encounter");
        const QJsonObject o = root.value(where).toObject();
        seed.GafAllowed = o.value(QStringLiteral("gafAllowed")).toBool(false);
        seed.GafReference = o.value(QStringLiteral("gafReference")).toString();
        ForEach(o, QStringLiteral("locations"), where,
                [&](const QJsonObject& e, const QString& at) { seed.Locations += ReadLocation(e, at); });
        ReadItemTypes(seed, o.value(QStringLiteral("itemTypes")).toObject(), where + QStringLiteral(".itemTypes"));
        for (const QString& line :
             Lines(o.value(QStringLiteral("modifiers")).toArray(), where + QStringLiteral(".modifiers"))) {
            const qint64 ien = line.section(u'^', 0, 0).toLongLong();
            // toLongLong() gives 0 for a piece that is not a number, so the first test catches
            // that as well. Exactly two '^' are needed: "7^LEFT SIDE^LT" is read as IEN 7, name
            // "LEFT SIDE" and code "LT".
            if (ien <= 0 || line.count(u'^') != 2)
                throw BadEntry{where + QStringLiteral(".modifiers must hold IEN^NAME^code lines")};
            seed.Modifiers += Modifier{ien, line.section(u'^', 1, 1), line.section(u'^', 2, 2)};
        }
        const QJsonObject procedures = o.value(QStringLiteral("procedureModifiers")).toObject();
        for (auto p = procedures.begin(); p != procedures.end(); ++p)
            seed.ProcedureModifiers +=
                {p.key(), Iens(p.value(), where + QStringLiteral(".procedureModifiers.") + p.key())};
        ForEach(o, QStringLiteral("codeSets"), where, [&](const QJsonObject& e, const QString& at) {
            // Both keys must be JSON texts. A bare number such as 9000010.11 reads as an empty
            // string here, matches no code set and is refused.
            const std::optional<QString> set = EncounterStore::CodeSetOf(e.value(QStringLiteral("file")).toString(),
                                                                         e.value(QStringLiteral("field")).toString());
            if (!set)
                throw BadEntry{at + QStringLiteral(" names a file and field that hold no code set")};
            seed.CodeSets += {*set, Lines(e.value(QStringLiteral("codes")), at + QStringLiteral(".codes"))};
        });
        ForEach(o, QStringLiteral("problems"), where, [&](const QJsonObject& e, const QString& at) {
            seed.Problems += {Whole(e.value(QStringLiteral("dfn")), at + QStringLiteral(".dfn")),
                              Lines(e.value(QStringLiteral("lines")), at + QStringLiteral(".lines"))};
        });
        const QJsonObject lexicon = o.value(QStringLiteral("lexicon")).toObject();
        for (auto app = lexicon.begin(); app != lexicon.end(); ++app) {
            if (!kLexiconApplications.contains(app.key()))
                throw BadEntry{where + QStringLiteral(".lexicon names the unknown application ") + app.key()};
            seed.Lexicon += {app.key(), Lines(app.value(), where + QStringLiteral(".lexicon.") + app.key())};
        }
        ForEach(o, QStringLiteral("lexiconSubTerms"), where, [&](const QJsonObject& e, const QString& at) {
            const QString application = e.value(QStringLiteral("application")).toString();
            const QString under = e.value(QStringLiteral("under")).toString();
            // An empty "under" must not get through, because AddLexiconTerms would file the lines
            // as ordinary top-level terms instead of sub-terms.
            if (!kLexiconApplications.contains(application) || under.isEmpty())
                throw BadEntry{at + QStringLiteral(" must name an application and the code the terms are under")};
            seed.LexiconSubTerms +=
                {application, under, Lines(e.value(QStringLiteral("lines")), at + QStringLiteral(".lines"))};
        });
        ForEach(o, QStringLiteral("lexiconFamilies"), where, [&](const QJsonObject& e, const QString& at) {
            const QString application = e.value(QStringLiteral("application")).toString();
            const QString text = e.value(QStringLiteral("text")).toString();
            // The text becomes the second '^' piece of the generated lines, so a '^' inside it
            // would shift the code system and the code out of their places.
            if (!kLexiconApplications.contains(application) || text.isEmpty() || text.contains(u'^'))
                throw BadEntry{at + QStringLiteral(" must name an application and a text")};
            const qint64 count = Whole(e.value(QStringLiteral("count")), at + QStringLiteral(".count"));
            const qint64 first = Whole(e.value(QStringLiteral("firstVUID")), at + QStringLiteral(".firstVUID"));
            const QString coded = e.value(QStringLiteral("codeSystem")).toString() + u'^'
                                  + e.value(QStringLiteral("code")).toString() + QStringLiteral("^^^^^");
            QStringList lines;
            // With the text "Asthma", count 3, first VUID 9000, system "SYS" and code "J45", this
            // makes "9000^Asthma 1^SYS^J45^^^^^" up to "9002^Asthma 3^SYS^J45^^^^^". The last VUID
            // is first + count - 1.
            for (qint64 n = 1; n <= count; ++n)
                lines += QString::number(first + n - 1) + u'^' + text + u' ' + QString::number(n) + u'^' + coded;
            // Families join the plain lexicon entries as top-level terms. Since they are appended
            // later, they are numbered after the application's hand-written lines.
            seed.Lexicon += {application, lines};
        });
        // Iens throws on a missing value, so the key is tested to keep this list optional; the GAF
        // scores below are handled the same way.
        if (o.contains(QStringLiteral("inactiveProviders")))
            seed.InactiveProviders =
                Iens(o.value(QStringLiteral("inactiveProviders")), where + QStringLiteral(".inactiveProviders"));
        const QString gafWhere = where + QStringLiteral(".gafScores");
        const QStringList gafScores =
            o.contains(QStringLiteral("gafScores")) ? Lines(o.value(QStringLiteral("gafScores")), gafWhere) : QStringList();
        for (const QString& line : gafScores) {
            const QStringList pieces = line.split(u'^');
            // The size is tested first because the later tests index the pieces. A '^' in the
            // comment makes a sixth piece and is refused, and a score that is not a number reads
            // as 0, which is below the range.
            if (pieces.size() != 5 || pieces[0].toLongLong() <= 0 || pieces[1].toInt() < 1 || pieces[1].toInt() > 100 ||
                pieces[3].toLongLong() <= 0)
                throw BadEntry{gafWhere + QStringLiteral(" must hold DFN^score^date^staff^comment lines")};
            seed.GafScores += pieces;
        }
        return seed;
    } catch (const BadEntry& bad) {
        // The message reads like "The demo seed <path> is wrong: encounter.locations[0].askLevel
        // must be 0 to 7".
        throw Exception(QStringLiteral("The demo seed %1 is wrong: %2").arg(path, bad.Why));
    }
}

// Location flags, the GAF permission and a procedure's modifiers replace what was there. Form
// lines, code sets, problems and lexicon terms are added after existing ones, so applying a seed
// twice to one store would not leave them unchanged.
void EncounterSeed::ApplyTo(HalvoStore& store) const {
    EncounterStore encounter(store);
    store.InTransaction([&] {
        encounter.SetGafPermission(GafAllowed, GafReference);
        for (const SeedLocation& location : Locations) {
            encounter.SetLocation(location.Flags);
            for (const auto& [form, lines] : location.Forms)
                encounter.AddFormLines(location.Flags.Location, form, lines);
            for (const auto& [type, ien] : location.Exclusions)
                encounter.AddExclusion(location.Flags.Location, type, ien);
        }
        for (const ItemType& type : ItemTypes)
            encounter.AddItemType(type);
        for (const Modifier& modifier : Modifiers)
            encounter.AddModifier(modifier);
        for (const auto& [procedure, modifiers] : ProcedureModifiers)
            encounter.SetProcedureModifiers(procedure, modifiers);
        for (const auto& [set, codes] : CodeSets)
            encounter.AddCodeSet(set, codes);
        for (const auto& [dfn, lines] : Problems)
            encounter.AddActiveProblems(dfn, lines);
        for (const auto& [application, lines] : Lexicon)
            encounter.AddLexiconTerms(application, lines);
        // Sub-terms go in after the top-level terms. Both share one line numbering per
        // application, so they also come later in search results.
        for (const SubTerms& terms : LexiconSubTerms)
            encounter.AddLexiconTerms(terms.Application, terms.Lines, terms.Under);
        for (qint64 duz : InactiveProviders)
            encounter.SetInactiveProvider(duz);
        // The pieces are DFN, score, date, staff and comment, and From has already checked the
        // numbers, so the conversions hold. The staff member is passed twice, since the seed names
        // no separate person who entered the score.
        for (const QStringList& gaf : GafScores)
            encounter.AddGafScore(gaf[0].toLongLong(), gaf[1].toInt(), gaf[2], gaf[3].toLongLong(), gaf[3].toLongLong(),
                                  gaf[4]);
    });
}
