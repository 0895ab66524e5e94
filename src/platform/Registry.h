#pragma once

#include "StringList.h"

#include <QString>

// The registry of the workstation, kept as two INI files under the settings root: machine keys
// in "machine.ini", user keys in "user.ini". Key paths keep their registry form
// ("Software\Halvo\Broker"). The root is QUORVEL_SETTINGS_DIR, else the user's config folder.
enum class TRegRoot { HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER };

QString SettingsRoot();

// The text value, or empty when the key or the value is missing.
QString RegRead(TRegRoot Root, const QString& Key, const QString& Name);
// Writes a text value, creating the key when needed. A store the user may not write is left as it is.
void RegWrite(TRegRoot Root, const QString& Key, const QString& Name, const QString& Value);
void RegDelete(TRegRoot Root, const QString& Key, const QString& Name);
// Reads; when the result is empty, writes the default and returns it.
QString RegReadDefault(TRegRoot Root, const QString& Key, const QString& Name, const QString& Default);
// Adds one line "name=data" per value of the key; a missing key adds nothing.
void RegList(TStringList& Dest, TRegRoot Root, const QString& Key);

// The small choice routine: IfTrue when Condition holds, else IfFalse.
inline QString Iif(bool Condition, const QString& IfTrue, const QString& IfFalse) {
    return Condition ? IfTrue : IfFalse;
}
