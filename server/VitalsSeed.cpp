/*
 * Reads demo measurements from the seed's JSON, stopping at the first malformed line, and writes
 * them through VitalsStore. A seed without the vitals section yields an empty list and no error.
 */
#include "VitalsSeed.h"

#include "HalvoStore.h"

#include "platform/Exception.h"

#include <QJsonArray>

VitalsSeed VitalsSeed::From(const QJsonObject& root, const QString& path) {
    VitalsSeed seed;
    const QJsonArray lines = root.value(QStringLiteral("vitals")).toObject().value(QStringLiteral("measurements")).toArray();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList pieces = lines[i].toString().split(u'^');
        bool dfnOk = false, providerOk = false;
        VitalMeasurement m;
        // Any other number of pieces leaves both flags false, so the single check below also
        // catches a wrong count.
        if (pieces.size() == 5) {
            m.Dfn = pieces[0].toLongLong(&dfnOk);
            m.Code = pieces[1];
            m.Value = pieces[2];
            m.TakenAt = pieces[3];
            m.Provider = pieces[4].toLongLong(&providerOk);
        }
        if (!dfnOk || !providerOk || m.Code.isEmpty() || m.Value.isEmpty() || m.TakenAt.isEmpty())
            throw Exception(QStringLiteral("The demo seed %1 is wrong: vitals.measurements[%2] must be a line "
                                           "DFN^code^value^date^provider")
                                .arg(path)
                                .arg(i));
        seed.Measurements += m;
    }
    return seed;
}

void VitalsSeed::ApplyTo(HalvoStore& store) const {
    VitalsStore vitals(store);
    // Nobody is signed on while seeding, so the provider also stands as the one who entered the
    // value.
    for (const VitalMeasurement& m : Measurements)
        vitals.Add(m, m.Provider);
}
