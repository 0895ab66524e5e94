#pragma once

#include "HalvoStore.h"

#include <QList>
#include <QStringList>

// The demo data a new database starts with, read from a JSON file (demo/seed.json) so that no
// code of any user is written into the program.
struct DemoSeed {
    QStringList Options;
    QList<NewUser> Users;

    // Throws Exception naming the file and what is wrong with it.
    static DemoSeed Load(const QString& path);
    // All or nothing.
    void ApplyTo(HalvoStore& store) const;
};
