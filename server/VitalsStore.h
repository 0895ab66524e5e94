#pragma once

#include <QList>
#include <QString>

class HalvoStore;

// One stored measurement; Code is the upload code ("TMP"), the value in F, IN or LB.
struct VitalMeasurement {
    qint64 Id = 0;
    qint64 Dfn = 0;
    QString Code;
    QString Value;
    QString TakenAt; // Tabulon date and time
    qint64 Provider = 0;
};

class VitalsStore {
public:
    explicit VitalsStore(HalvoStore& store) : FStore(store) {}

    void Add(const VitalMeasurement& measurement, qint64 enteredBy);
    // The patient's latest measurement of each code, by code.
    QList<VitalMeasurement> Latest(qint64 dfn) const;

private:
    HalvoStore& FStore;
};
