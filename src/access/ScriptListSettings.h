#pragma once

#include <QString>
#include <optional>

// The script-list settings installed beside the plug-in tell it, per program and version, how to
// start (the two flags of InitializeEx).
inline const QString ScriptListFileName = QStringLiteral("KW508ScriptList.INI");

struct TScriptListFlags {
    bool FirstFlag = false;
    bool SecondFlag = false;
    friend bool operator==(const TScriptListFlags&, const TScriptListFlags&) = default;
};

// The folder that holds the settings file: the plug-in folder's "Jaws Scripts" subfolder, else
// the plug-in's folder itself; empty when neither holds one.
QString FindScriptListFolder(const QString& PlugInPath);

// The flags of the first section that applies, "ExeBase|FileVersion" then "ExeBase": one whose
// "SplashScreen" value is not blank, read as "first|second" with "TRUE" in any case meaning true.
// None when no section applies. Section and value names are compared without regard to case, as
// the settings files were written for a system that does so.
std::optional<TScriptListFlags> ScriptListFlags(const QString& IniText, const QString& ExeBase,
                                                const QString& FileVersion);
