#pragma once

#include <QList>
#include <QString>
#include <optional>

class HalvoStore;

// One value of a server parameter; a multi-valued parameter has several instances.
struct ParameterEntry {
    QString Instance;
    QString Value;
};

struct SavedSize {
    QString Name;
    QString Size; // "left,top,width,height" as the client sent it
};

// What the user and settings procedures keep in halvod's store: server parameters and the users'
// own values, the electronic signature code, the developer flag, font sizes and saved sizes,
// installed patches and the versions the server reports. Failures throw Exception.
class SettingsStore {
public:
    explicit SettingsStore(HalvoStore& store) : FStore(store) {}

    void AddSystemParameter(const QString& name, const ParameterEntry& entry);
    void AddUserParameter(qint64 duz, const QString& name, const ParameterEntry& entry);
    // The user's own entries when there are any, else the system's; in the order they were added.
    QList<ParameterEntry> ParameterEntries(qint64 duz, const QString& name) const;

    // Kept hashed like the verify code; a user without one never matches.
    void SetSignatureCode(qint64 duz, const QString& code, int iterations);
    bool SignatureCodeMatches(qint64 duz, const QString& code) const;

    void SetDeveloper(qint64 duz, bool developer);
    bool IsDeveloper(qint64 duz) const;

    std::optional<int> FontSize(qint64 duz) const;
    void SetFontSize(qint64 duz, int size);

    // Names match without regard to case; an unknown name gives "".
    QString Size(qint64 duz, const QString& name) const;
    // Replaces the sizes of the names given, all or none.
    void SaveSizes(qint64 duz, const QList<SavedSize>& sizes);
    // In name order.
    QList<SavedSize> Sizes(qint64 duz) const;

    void AddPatch(const QString& id);
    bool HasPatch(const QString& id) const;

    void SetServerVersion(const QString& option, const QString& version);
    // Empty for an option the server reports no version for.
    QString ServerVersion(const QString& option) const;

private:
    HalvoStore& FStore;
};
