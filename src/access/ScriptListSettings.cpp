/*
 * Locates the settings file and reads a program's start flags from INI text handed in by the
 * caller. ScriptListFlags tries the section names in turn, and IniValue scans the text afresh for
 * each.
 */
#include "ScriptListSettings.h"

#include "common/Pieces.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// The value Name of Section, or a null text when the section or the value is missing.
QString IniValue(const QString& IniText, const QString& Section, const QString& Name) {
    bool inSection = false;
    for (const QString& raw : IniText.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // A new header while inside the wanted section ends the search, so a value in a later
            // section of the same name is not found.
            if (inSection)
                return {}; // only the first section of that name counts
            inSection = line.mid(1, line.size() - 2).trimmed().compare(Section, Qt::CaseInsensitive) == 0;
        } else if (inSection && !line.startsWith(u';')) {
            // Splits at the first "=", so a value may contain more of them; a line with nothing
            // before it is passed over.
            const qsizetype equals = line.indexOf(u'=');
            if (equals > 0 && line.left(equals).trimmed().compare(Name, Qt::CaseInsensitive) == 0)
                return line.mid(equals + 1).trimmed();
        }
    }
    return {};
}

// Anything else, such as "1" or "yes", counts as false.
bool IsTrue(const QString& Text) {
    return Text.compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString FindScriptListFolder(const QString& PlugInPath) {
    const QDir plugInFolder = QFileInfo(PlugInPath).absoluteDir();
    for (const QString& folder : {plugInFolder.filePath(QStringLiteral("Jaws Scripts")), plugInFolder.path()})
        if (QFileInfo(QDir(folder).filePath(ScriptListFileName)).isFile())
            return folder;
    return {};
}

std::optional<TScriptListFlags> ScriptListFlags(const QString& IniText, const QString& ExeBase,
                                                const QString& FileVersion) {
    // For "Prog" at version "1.2" this tries "Prog|1.2", then "Prog". A blank value in the first
    // does not count as an answer, so the second is still read.
    for (const QString& section : {ExeBase + u'|' + FileVersion, ExeBase}) {
        const QString value = IniValue(IniText, section, QStringLiteral("SplashScreen"));
        if (!value.trimmed().isEmpty())
            return TScriptListFlags{IsTrue(ExtractPiece(value, u'|', 1)), IsTrue(ExtractPiece(value, u'|', 2))};
    }
    return std::nullopt;
}
