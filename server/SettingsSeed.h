#pragma once

#include "SettingsStore.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class HalvoStore;

struct SeedParameter {
    QString Name;
    ParameterEntry Entry;
};

// What the seed file holds for the user and settings procedures. The server's part sits at the
// top ("parameters", "patches", "serverVersions"); each user's part ("signatureCode",
// "developer", "parameters") sits in that user's entry of "users". A parameter entry is
// {"name", "instance" (default "1"), "value"}.
struct SettingsSeed {
    struct UserSettings {
        qint64 Duz = 0;
        QString SignatureCode; // empty: the user cannot sign
        bool Developer = false;
        QList<SeedParameter> Parameters;
    };

    QList<SeedParameter> Parameters;
    QStringList Patches;
    QList<QPair<QString, QString>> ServerVersions; // option, version
    QList<UserSettings> Users;

    // Path only names the file in the Exception thrown for a wrong entry.
    static SettingsSeed From(const QJsonObject& root, const QString& path);
    // The users must already be in the store. Codes are hashed with Iterations.
    void ApplyTo(HalvoStore& store, int iterations) const;
};
