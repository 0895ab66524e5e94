#pragma once

#include "EncounterStore.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>

class HalvoStore;

// What the seed file holds for the encounter package, under "encounter" at the top:
// "gafAllowed", "gafReference", "locations" (each with its "location", "askLevel",
// "forceEntry", "alwaysCheckout", "nonCount", "autoVisitType", "mentalHealth",
// "defaultProvider", "forms" by form name, and "excluded" item types by kind), "itemTypes" by
// kind (each a "line" and "bringsProcedure"), "modifiers" (IEN^NAME^code lines),
// "procedureModifiers" (procedure code: modifier IENs), "codeSets" (each a "file", "field" and
// its "codes"), "problems" (each a "dfn" and its "lines") and "lexicon" (application: lines),
// "inactiveProviders" and "gafScores" (DFN^score^Tabulon date^staff^comment lines).
struct EncounterSeed {
    struct SeedLocation {
        EncounterLocation Flags;
        QList<QPair<QString, QStringList>> Forms;
        QList<QPair<int, qint64>> Exclusions; // type, item IEN
    };

    bool GafAllowed = false;
    QString GafReference;
    QList<SeedLocation> Locations;
    QList<ItemType> ItemTypes;
    QList<Modifier> Modifiers;
    QList<QPair<QString, QList<qint64>>> ProcedureModifiers;
    QList<QPair<QString, QStringList>> CodeSets; // code set, code^name lines
    QList<QPair<qint64, QStringList>> Problems;
    QList<QPair<QString, QStringList>> Lexicon;
    // "lexiconSubTerms" (each an "application", the code of the term they are "under", its
    // "lines") and "lexiconFamilies" (each an "application", a "text" numbered 1 to "count" from
    // VUID "firstVUID", with a "codeSystem" and "code"), which make searches of a known size.
    struct SubTerms {
        QString Application;
        QString Under;
        QStringList Lines;
    };
    QList<SubTerms> LexiconSubTerms;
    QList<qint64> InactiveProviders;
    QList<QStringList> GafScores; // the pieces of each line

    // Path only names the file in the Exception thrown for a wrong entry.
    static EncounterSeed From(const QJsonObject& root, const QString& path);
    // The locations and patients must already be in the store.
    void ApplyTo(HalvoStore& store) const;
};
