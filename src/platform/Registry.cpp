/*
 * Maps registry calls onto two INI files. Each call opens its own store, turns the key path into a
 * group and the value name into an encoded key, and lets the store save its changes when it goes
 * out of scope.
 */
#include "Registry.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace {

QString StoreFile(TRegRoot Root) {
    return SettingsRoot() + (Root == TRegRoot::HKEY_LOCAL_MACHINE ? "/machine.ini" : "/user.ini");
}

// Registry paths use "\"; the INI store nests groups with "/".
QString GroupOf(const QString& Key) {
    // "Software\Halvo\" becomes "Software/Halvo": trailing separators are dropped, so both
    // spellings name the same group.
    QString group = Key;
    group.replace(u'\\', u'/');
    while (group.endsWith(u'/'))
        group.chop(1);
    return group;
}

// Value names may hold "/" and "\", which the INI store would take as nesting.
QString ValueKey(const QString& Name) {
    // The listed characters stay readable, while "/", "\" and "%" are encoded: "a/b" is stored as
    // "a%2Fb", and ValueName turns it back.
    return QString::fromLatin1(QUrl::toPercentEncoding(Name, " ,.;=-_()"));
}

QString ValueName(const QString& Key) {
    return QUrl::fromPercentEncoding(Key.toLatin1());
}

} // namespace

QString SettingsRoot() {
    const QString configured = qEnvironmentVariable("QUORVEL_SETTINGS_DIR");
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/quorvel";
}

QString RegRead(TRegRoot Root, const QString& Key, const QString& Name) {
    QSettings store(StoreFile(Root), QSettings::IniFormat);
    store.beginGroup(GroupOf(Key));
    return store.value(ValueKey(Name)).toString();
}

void RegWrite(TRegRoot Root, const QString& Key, const QString& Name, const QString& Value) {
    QDir().mkpath(SettingsRoot());
    QSettings store(StoreFile(Root), QSettings::IniFormat);
    store.beginGroup(GroupOf(Key));
    store.setValue(ValueKey(Name), Value);
}

void RegDelete(TRegRoot Root, const QString& Key, const QString& Name) {
    QSettings store(StoreFile(Root), QSettings::IniFormat);
    store.beginGroup(GroupOf(Key));
    store.remove(ValueKey(Name));
}

QString RegReadDefault(TRegRoot Root, const QString& Key, const QString& Name, const QString& Default) {
    QString value = RegRead(Root, Key, Name);
    // A stored empty text counts as missing too and is overwritten by the default.
    if (value.isEmpty()) {
        RegWrite(Root, Key, Name, Default);
        value = Default;
    }
    return value;
}

void RegList(TStringList& Dest, TRegRoot Root, const QString& Key) {
    QSettings store(StoreFile(Root), QSettings::IniFormat);
    store.beginGroup(GroupOf(Key));
    // Takes the values directly in this key, not those of nested keys. The lookup needs the
    // encoded key, the output line the decoded name.
    for (const QString& key : store.childKeys())
        Dest.Add(ValueName(key) + "=" + store.value(key).toString());
}
