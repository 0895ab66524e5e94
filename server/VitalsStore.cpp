/*
 * Adds vitals measurements to the table vitals and finds a patient's newest one of each code;
 * earlier measurements stay stored.
 */
#include "VitalsStore.h"

#include "HalvoStore.h"
#include "SqlSupport.h"
#include "StoredText.h"

#include <QVariant>

void VitalsStore::Add(const VitalMeasurement& measurement, qint64 enteredBy) {
    RunQuery(FStore.Database(),
             QStringLiteral("INSERT INTO vitals (dfn, code, value, taken_at, provider, entered_by)"
                            " VALUES (?, ?, ?, ?, ?, ?)"),
             {measurement.Dfn, measurement.Code, StoredText(measurement.Value), measurement.TakenAt,
              measurement.Provider, enteredBy});
}

// The inner query picks one id per code, so each code gives at most one row. Times are compared as
// numbers: "3261221.1" and "3261221.10" tie, and the higher id decides.
QList<VitalMeasurement> VitalsStore::Latest(qint64 dfn) const {
    // The newest of each code; of two taken at once the later stored.
    QSqlQuery q = RunQuery(FStore.Database(),
                           QStringLiteral("SELECT id, code, value, taken_at, provider FROM vitals v WHERE dfn = ?"
                                          " AND id = (SELECT id FROM vitals w WHERE w.dfn = v.dfn AND w.code = v.code"
                                          "  ORDER BY CAST(w.taken_at AS REAL) DESC, w.id DESC LIMIT 1)"
                                          " ORDER BY code"),
                           {dfn});
    // The patient number is filled in from the argument, as the query does not select it.
    QList<VitalMeasurement> latest;
    while (q.next())
        latest += VitalMeasurement{q.value(0).toLongLong(), dfn, q.value(1).toString(), q.value(2).toString(),
                                   q.value(3).toString(), q.value(4).toLongLong()};
    return latest;
}
