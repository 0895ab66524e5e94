/*
 * Keeps an encounter's providers as "^"-delimited lines, with the number in piece 2, the name in
 * piece 5 and "1" in piece 6 for the primary one. Add replaces the line of a known provider or
 * appends a new one, and OnPrimaryChanged reports a moved or removed mark. InitPendingProviders
 * runs apart from this: it checks the encounter's provider, the user and the server's default, and
 * stores them as pending candidates or adds the default directly.
 */
#include "JOVProviderList.h"

#include "JOVData.h"
#include "PEKCaches.h"
#include "rEntryNames.h"
#include "rJOV.h"
#include "uCore.h"

#include "common/Pieces.h"

#include <QScopeGuard>
#include <algorithm>

namespace {

// One to 18 digits, as the server reads a provider's number: a sign, a blank, a chr(0) or a run
// of leading zeros that Qt's reading lets pass would go back to the server in the line and have
// the save refused.
qint64 NumberOr0(const QString& Text) {
    // 18 digits fit in a qint64, so the parse cannot overflow. Empty text passes the digit test,
    // fails to parse and gives 0.
    if (Text.size() > 18 || std::any_of(Text.cbegin(), Text.cend(), [](QChar c) { return c < u'0' || c > u'9'; }))
        return 0;
    bool ok = false;
    const qint64 value = Text.toLongLong(&ok);
    return ok ? value : 0;
}

bool IsPrimaryLine(const QString& Line) {
    return Piece(Line, u'^', 6) == QStringLiteral("1");
}

} // namespace

void TJOVProviderList::Assign(const TStringList& Source) {
    TQLStringList::Assign(Source);
    // A plain string list brings only its lines; the handler, the pending providers and the cached
    // name then stay as they were.
    if (const auto* source = dynamic_cast<const TJOVProviderList*>(&Source)) {
        OnPrimaryChanged = source->OnPrimaryChanged;
        FPendingDefault = source->FPendingDefault;
        FPendingUser = source->FPendingUser;
        FJOVProviderIEN = source->FJOVProviderIEN;
        FJOVProviderName = source->FJOVProviderName;
    }
}

int TJOVProviderList::Add(const QString& S) {
    const qint64 number = NumberOr0(Piece(S, u'^', 2));
    // The server refuses a save list whose provider has no number above 0.
    if (number <= 0)
        return -1;
    const QString ien = QString::number(number);
    // Taken before the lines change. With the primary at 2 and a marked line replacing 0,
    // SetPrimaryIdx finds the first mark already at 0 and sees no move; only this value shows it.
    const int before = PrimaryIdx();
    int index = IndexOfProvider(ien);
    if (index >= 0)
        SetStrings(index, S);
    else
        index = TQLStringList::Add(S);
    if (IsPrimaryLine(S)) {
        {
            // Keeps SetPrimaryIdx silent so that one Add does not notify twice. The block ends
            // before the handler is called, so the flag is off again by then, and the guard resets
            // it after an exception as well.
            FNoUpdate = true;
            auto reset = qScopeGuard([this] { FNoUpdate = false; });
            SetPrimaryIdx(index);
        }
        if (OnPrimaryChanged && PrimaryIdx() != before)
            OnPrimaryChanged(this);
    }
    return index;
}

int TJOVProviderList::AddProvider(const QString& AIEN, const QString& AName, bool APrimary) {
    return Add(QStringLiteral("PRV^") + AIEN + QStringLiteral("^^^") + AName + u'^' +
               (APrimary ? QStringLiteral("1") : QString()));
}

void TJOVProviderList::Clear() {
    // Asked while the lines still exist; the handler then runs on the emptied list.
    const bool fire = OnPrimaryChanged && PrimaryIdx() >= 0;
    FPendingDefault.clear();
    FPendingUser.clear();
    FJOVProviderIEN = 0;
    FJOVProviderName.clear();
    TQLStringList::Clear();
    if (fire)
        OnPrimaryChanged(this);
}

void TJOVProviderList::Delete(int Index) {
    // The mark has to be read before its line is gone.
    const bool fire = OnPrimaryChanged && IsPrimaryLine(Strings(Index));
    TQLStringList::Delete(Index);
    if (fire)
        OnPrimaryChanged(this);
}

int TJOVProviderList::PrimaryIdx() const {
    return IndexOfPiece(QStringLiteral("1"), u'^', 6);
}

void TJOVProviderList::SetPrimaryIdx(int Value) {
    const int before = PrimaryIdx();
    bool found = false;
    // Clears the marks of all lines but Value, so a list that came with several ends with one at
    // most. A Value of -1 leaves no primary.
    for (int index = IndexOfPiece(QStringLiteral("1"), u'^', 6); index >= 0;
         index = IndexOfPiece(QStringLiteral("1"), u'^', 6, index)) {
        if (index == Value)
            found = true;
        else
            SetStrPiece(index, 6, QString());
    }
    if (!found && Value >= 0 && Value < Count())
        SetStrPiece(Value, 6, QStringLiteral("1"));
    if (!FNoUpdate && OnPrimaryChanged && Value != before)
        OnPrimaryChanged(this);
}

qint64 TJOVProviderList::PrimaryIEN() const {
    const int index = PrimaryIdx();
    return index < 0 ? 0 : NumberOr0(Piece(Strings(index), u'^', 2));
}

int TJOVProviderList::IndexOfProvider(const QString& AIEN) const {
    return IndexOfPiece(AIEN, u'^', 2);
}

TJOVProviderRec TJOVProviderList::GetProviderData(int Index) const {
    const QString line = Strings(Index);
    // "PRV-" is what Merge writes for a provider to be removed; the line stays in the list and can
    // still be found by number.
    return {NumberOr0(Piece(line, u'^', 2)), Piece(line, u'^', 5), IsPrimaryLine(line),
            Piece(line, u'^', 1) == QStringLiteral("PRV-")};
}

qint64 TJOVProviderList::JOVProvider() const {
    // The encounter's provider comes first, then the user, each only if the list has a line for
    // them; the primary provider is the last choice, and 0 means none.
    const qint64 provider = Encounter ? Encounter->Provider() : 0;
    if (provider != 0 && IndexOfProvider(QString::number(provider)) >= 0)
        return provider;
    const qint64 user = User ? User->DUZ() : 0;
    if (user != 0 && IndexOfProvider(QString::number(user)) >= 0)
        return user;
    return PrimaryIEN();
}

QString TJOVProviderList::JOVProviderName() {
    const qint64 provider = JOVProvider();
    // The name is looked up only when the provider differs from the one cached.
    if (provider != FJOVProviderIEN) {
        FJOVProviderIEN = provider;
        FJOVProviderName = EntryDisplayName(provider, 200);
    }
    return FJOVProviderName;
}

void TJOVProviderList::Merge(const TJOVProviderList& AList) {
    // With 5 and 7 here and 7 and 9 in AList, 5 becomes a "PRV-" line, 7 takes over AList's line
    // and 9 is appended.
    for (int i = 0; i < Count(); ++i)
        if (AList.IndexOfProvider(Piece(Strings(i), u'^', 2)) < 0)
            SetStrPiece(i, 1, QStringLiteral("PRV-"));
    for (int i = 0; i < AList.Count(); ++i)
        Add(AList.Strings(i));
}

qint64 TJOVProviderList::PendingIEN(bool ADefault) const {
    return NumberOr0(Piece(ADefault ? FPendingDefault : FPendingUser, u'^', 1));
}

QString TJOVProviderList::PendingName(bool ADefault) const {
    return Piece(ADefault ? FPendingDefault : FPendingUser, u'^', 2);
}

// An empty Reason means both checks passed. A provider who fails both gets only the person class
// reason.
void InvalidProviderReason(QString& Reason, TTBDateTime Date, qint64 ProviderIEN) {
    Reason.clear();
    if (!IsActiveProvider(QString::number(ProviderIEN), Date))
        Reason = QStringLiteral(" does not have an active person class.");
    else if (!IsUserProvider(ProviderIEN, Date))
        Reason = QStringLiteral(" is not a known Provider.");
}

void InitPendingProviders(TJOVProviderList& Providers, TJOVData& JOVData) {
    const TTBDateTime date = JOVData.PersonClassDate();
    QString reason;
    // Encounter and User must be set before the call. A provider who fails the check becomes 0,
    // which is also what FetchDefaultProvider then receives.
    qint64 provider = Encounter->Provider();
    if (provider != 0) {
        InvalidProviderReason(reason, date, provider);
        if (!reason.isEmpty())
            provider = 0;
    }
    QString candidate;
    if (provider != 0) {
        const QString name = Encounter->ProviderName();
        // "NAME - TITLE" is stored as "NAME".
        const qsizetype cut = name.indexOf(QStringLiteral(" - "));
        candidate = QString::number(provider) + u'^' + (cut < 0 ? name : name.left(cut));
    } else {
        InvalidProviderReason(reason, date, User->DUZ());
        if (reason.isEmpty())
            candidate = QString::number(User->DUZ()) + u'^' + User->Name();
    }
    Providers.FPendingUser = candidate;
    // Emptied first, so the early return below leaves no default from an earlier call.
    Providers.FPendingDefault.clear();

    QString reply;
    FetchDefaultProvider(JOVData.Location(), JOVData.NoteIEN(), reply, date, provider);
    const qint64 fallback = NumberOr0(Piece(reply, u'^', 1));
    if (fallback == 0 || !IsActiveProvider(QString::number(fallback), date))
        return;
    // The default stays pending unless piece 8 is "1" and the default is the user; in that case
    // the user goes straight into the list as primary.
    if (Piece(DocumentSiteParameters(), u'^', 8) != QStringLiteral("1") || fallback != User->DUZ())
        Providers.FPendingDefault = reply;
    // A primary provider the encounter already has was chosen for it: the user does not take
    // the mark from him each time the encounter is opened.
    else if (Providers.PrimaryIdx() < 0)
        Providers.AddProvider(QString::number(fallback), Piece(reply, u'^', 2), true);
}
