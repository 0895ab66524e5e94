#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

// Points the settings store at a fresh temporary folder for the life of the object.
class TempSettings {
public:
    TempSettings() { qputenv("QUORVEL_SETTINGS_DIR", FDir.path().toUtf8()); }
    ~TempSettings() { qunsetenv("QUORVEL_SETTINGS_DIR"); }
    QString Path() const { return FDir.path(); }

private:
    QTemporaryDir FDir;
};
