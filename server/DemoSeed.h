#pragma once

#include "ClinicalSeed.h"
#include "EncounterSeed.h"
#include "HalvoStore.h"
#include "SettingsSeed.h"
#include "VitalsSeed.h"

#include <QList>
#include <QStringList>

// The demo data a new database starts with, read from a JSON file (demo/seed.json) so that no
// code of any user is written into the program.
struct DemoSeed {
    ServerInfo Server;
    QStringList Options;
    QList<Division> Divisions;
    QList<NewUser> Users;
    SettingsSeed Settings;
    ClinicalSeed Clinical;
    EncounterSeed Encounter;
    VitalsSeed Vitals;
    // What the token sign-on's client sends with an identity bind ("iamBindConstant"); none:
    // every bind is refused.
    QString IamBindConstant;
    // Test data may hash its codes more cheaply ("verifyCodeIterations"); demo data never does.
    int VerifyIterations = kVerifyCodeIterations;

    // Throws Exception naming the file and what is wrong with it.
    static DemoSeed Load(const QString& path);
    // All or nothing.
    void ApplyTo(HalvoStore& store) const;
    // One line per user: the codes as the sign-on window takes them ("ACCESS;VERIFY" in the
    // access-code field), the name, and what sets the user apart. Demo codes only.
    QStringList DescribeUsers() const;
};
