#pragma once

#include "common/QLStringList.h"
#include "common/TabulonDates.h"

#include <QString>
#include <functional>

class TJOVData;

// One provider line taken apart: "PRV" (or "PRV-" to delete)^IEN^^^name^"1" when primary.
struct TJOVProviderRec {
    qint64 IEN = 0;
    QString Name;
    bool Primary = false;
    bool Delete = false;
};

// The providers of an encounter as the server's "PRV" lines: unique by IEN when added through
// Add, at most one marked primary, "PRV-" lines kept until a clean save. Two candidates wait for
// the encounter editor to offer when no primary is chosen: the pending user and default provider.
class TJOVProviderList : public TQLStringList {
public:
    using TQLStringList::TQLStringList;

    // Copies the lines; from another provider list also its event, candidates and name cache.
    void Assign(const TStringList& Source);
    // -1 and nothing added when piece 2 is no number above 0; an existing IEN is replaced.
    // A primary line takes the mark and fires OnPrimaryChanged once.
    int Add(const QString& S);
    int AddProvider(const QString& AIEN, const QString& AName, bool APrimary);
    void Clear();
    void Delete(int Index);

    int PrimaryIdx() const;
    // -1 removes every mark.
    void SetPrimaryIdx(int Value);
    qint64 PrimaryIEN() const;
    int IndexOfProvider(const QString& AIEN) const;
    TJOVProviderRec GetProviderData(int Index) const;
    // The provider the diagnoses are credited to: the encounter's, else the user, when in the
    // list ("PRV-" lines count), else the primary.
    qint64 JOVProvider() const;
    QString JOVProviderName();
    // Own lines missing from AList become "PRV-"; then AList's lines are added in order.
    void Merge(const TJOVProviderList& AList);
    qint64 PendingIEN(bool ADefault) const;
    QString PendingName(bool ADefault) const;

    std::function<void(TObject* Sender)> OnPrimaryChanged;

private:
    friend void InitPendingProviders(TJOVProviderList& Providers, TJOVData& JOVData);

    bool FNoUpdate = false;
    QString FPendingDefault; // IEN^name, as "PEK GET DEFAULT PROVIDER" answers
    QString FPendingUser;    // IEN^name
    qint64 FJOVProviderIEN = 0;
    QString FJOVProviderName;
};

// Why the person may not be the encounter's provider on that date, "" when he may. The reason
// begins with a blank: callers put the name in front.
void InvalidProviderReason(QString& Reason, TTBDateTime Date, qint64 ProviderIEN);
// Fills the two candidates; may make the user the primary provider at once, in an encounter
// without one.
void InitPendingProviders(TJOVProviderList& Providers, TJOVData& JOVData);
