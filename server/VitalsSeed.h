#pragma once

#include "VitalsStore.h"

#include <QJsonObject>
#include <QList>

class HalvoStore;

// What the seed file holds for the vitals package, under "vitals" at the top: "measurements",
// each a line DFN^upload code^value^Tabulon date and time^provider DUZ, the value in F, IN or LB.
struct VitalsSeed {
    QList<VitalMeasurement> Measurements;

    // Path only names the file in the Exception thrown for a wrong entry.
    static VitalsSeed From(const QJsonObject& root, const QString& path);
    // The patients and providers must already be in the store.
    void ApplyTo(HalvoStore& store) const;
};
