/*
 * Saves, finds and deletes visits for the client. The look-ups by note or visit string run through
 * RequestedVisit, which settles the patient and the visit key, and FindVisit, which turns the key
 * into a stored visit; an empty result passes through both and becomes an empty or "0" answer.
 * Save and DeleteVisit throw for a patient the caller cannot see, and they change the store inside
 * a transaction.
 */
#include "VisitHandlers.h"

#include "ClinicalCalls.h"
#include "ClinicianStore.h"
#include "HalvoStore.h"
#include "RpcDispatcher.h"
#include "RpcFault.h"
#include "VisitStore.h"

namespace {

// What a stored visit is looked up by. Date stays the text that came in; ReadVisitString makes a
// number of it only to check it.
struct VisitKey {
    qint64 Dfn = 0;
    qint64 Location = 0;
    QString Date;
    QString Category;
};

// "location;date;category"; nothing when a part is missing or no number.
std::optional<VisitKey> ReadVisitString(qint64 dfn, const QString& text) {
    // "12;3230705.143;A" gives location 12, date "3230705.143" and category "A". "12;3230705.143"
    // has only two parts and gives nothing.
    const QStringList parts = text.split(u';');
    if (parts.size() != 3 || parts[2].size() != 1)
        return std::nullopt;
    const std::optional<qint64> location = EntryNumber(parts[0]);
    bool isNumber = false;
    const double date = parts[1].toDouble(&isNumber);
    if (!location || !isNumber || date <= 0)
        return std::nullopt;
    return VisitKey{dfn, *location, parts[1], parts[2]};
}

// A note's visit is the one its visit string names; otherwise the patient's (parameter 2) at
// the visit string of parameter 3.
std::optional<VisitKey> RequestedVisit(RpcContext& context, int visitParam) {
    // Empty or unreadable text becomes 0 here, which means the call names no note.
    const qint64 note = context.Params.Text(1).toLongLong();
    if (note > 0) {
        // The patient comes from the document, not from parameter 2. A note that is not visible
        // ends the look-up; it does not fall back to the patient's parameters.
        const std::optional<StoredDocument> document = VisibleDocument(context, note);
        return document ? ReadVisitString(document->Dfn, document->Visit) : std::nullopt;
    }
    const std::optional<qint64> dfn = EntryNumber(context.Params.Text(2));
    if (!dfn || !VisiblePatients(context).Find(*dfn))
        return std::nullopt;
    return ReadVisitString(*dfn, context.Params.Text(visitParam));
}

// Takes the optional key as it comes, so callers can pass on the result of RequestedVisit or
// ReadVisitString without testing it.
std::optional<StoredVisit> FindVisit(RpcContext& context, const std::optional<VisitKey>& key) {
    if (!key)
        return std::nullopt;
    return VisitStore(context.Store).Find(key->Dfn, key->Location, key->Date, key->Category);
}

// The client never reads the reply, so a refusal must be an error, and nothing is stored.
void CheckSave(RpcContext& context, const VisitSaveList& list) {
    if (!VisiblePatients(context).Find(list.Dfn))
        throw ServerFault(QStringLiteral("The patient is not known."));
    // In this call the note is parameter 2, since parameter 1 holds the lines of the list; the
    // look-ups have it in parameter 1.
    const qint64 note = context.Params.Text(2).toLongLong();
    if (note > 0) {
        const std::optional<StoredDocument> document = VisibleDocument(context, note);
        if (!document || document->Dfn != list.Dfn)
            throw ServerFault(QStringLiteral("The note is not this patient's."));
    }
    // A parent of 0 counts as none, like a list that names no parent.
    if (list.Parent && *list.Parent > 0) {
        const std::optional<StoredVisit> parent = VisitStore(context.Store).FindByIen(*list.Parent);
        if (!parent || parent->Dfn != list.Dfn)
            throw ServerFault(QStringLiteral("The parent visit is not this patient's."));
    }
    const ClinicianStore clinicians(context.Store);
    // This includes providers whose line asks for their removal: they must be known persons too.
    for (const SavedProvider& provider : list.Providers)
        if (!clinicians.FindPerson(provider.Ien))
            throw ServerFault(QStringLiteral("Provider %1 is not known.").arg(provider.Ien));
}

// Keeps the order of the entries, because the reader's error messages name a line by its place in
// this list.
QStringList EntryValues(const QList<WireEntry>& entries) {
    QStringList values;
    for (const WireEntry& entry : entries)
        values += entry.Value;
    return values;
}

RpcResult Save(RpcContext& context) {
    SignedOnUser(context);
    VisitSaveList list = ReadVisitSaveList(EntryValues(context.Params.Entries(1)));
    // Still 0 only when neither the visit lines nor the header gave a location; parameter 3 is the
    // last resort, and if that cannot be read the location stays 0.
    if (list.Location == 0)
        list.Location = EntryNumber(context.Params.Text(3)).value_or(0);
    // The checks run in the same transaction as the save, and before it, so a fault they throw
    // leaves nothing written. The list was read earlier, so an unreadable one never opens a
    // transaction.
    context.Store.InTransaction([&] {
        CheckSave(context, list);
        VisitStore(context.Store).Save(list);
    });
    return WireReply::Value(QStringLiteral("1"));
}

// A note whose visit holds no encounter yet still names where and when it was: its header alone.
RpcResult EncounterForNote(RpcContext& context) {
    SignedOnUser(context);
    const std::optional<VisitKey> key = RequestedVisit(context, 3);
    if (const std::optional<StoredVisit> visit = FindVisit(context, key))
        return WireReply::Lines(VisitStore(context.Store).EncounterLines(*visit));
    // Without a note there is nothing to describe beyond what the client itself sent, so the
    // answer has no lines.
    if (!key || context.Params.Text(1).toLongLong() <= 0)
        return WireReply::Lines({});
    // For location 12 this gives "HDR^0^^12;3230705.143;A": the visit string is piece 4, where
    // ReadVisitSaveList also looks for it.
    return WireReply::Lines({QStringLiteral("HDR^0^^%1;%2;%3").arg(key->Location).arg(key->Date, key->Category)});
}

RpcResult VisitOfNote(RpcContext& context) {
    SignedOnUser(context);
    const std::optional<StoredVisit> visit = FindVisit(context, RequestedVisit(context, 3));
    // 0 stands for no visit, whether the key could not be read or the store holds none.
    return WireReply::Value(QString::number(visit ? visit->Ien : 0));
}

// 1 when the visit store holds a visit for the note, or for the patient at that location and
// date: the note then has a visit of its own.
RpcResult HasVisit(RpcContext& context) {
    SignedOnUser(context);
    const qint64 note = context.Params.Text(1).toLongLong();
    bool found = false;
    // The parameters change meaning with the note. With one, the visit must match the note's whole
    // visit string; without one, parameter 3 is a location and parameter 4 a date, and the
    // category is not compared.
    if (note > 0) {
        found = FindVisit(context, RequestedVisit(context, 3)).has_value();
    } else if (const std::optional<qint64> dfn = EntryNumber(context.Params.Text(2));
               dfn && VisiblePatients(context).Find(*dfn)) {
        const std::optional<qint64> location = EntryNumber(context.Params.Text(3));
        found = location && VisitStore(context.Store).HasVisit(*dfn, *location, context.Params.Text(4));
    }
    return WireReply::Value(found ? QStringLiteral("1") : QStringLiteral("0"));
}

// "QLWJOV DELETE": visit string, then the patient.
RpcResult DeleteVisit(RpcContext& context) {
    SignedOnUser(context);
    const std::optional<qint64> dfn = EntryNumber(context.Params.Text(2));
    if (!dfn || !VisiblePatients(context).Find(*dfn))
        throw ServerFault(QStringLiteral("The patient is not known."));
    // The patient of parameter 2 becomes part of the key, so the string can only reach that
    // patient's visits. A string that cannot be read or matches nothing is no error: the answer is
    // "1" all the same.
    if (const std::optional<StoredVisit> visit = FindVisit(context, ReadVisitString(*dfn, context.Params.Text(1))))
        context.Store.InTransaction([&] { VisitStore(context.Store).Delete(visit->Ien); });
    return WireReply::Value(QStringLiteral("1"));
}

} // namespace

void RegisterVisitHandlers(RpcDispatcher& dispatcher) {
    const auto add = [&](const char* name, RpcHandler handler) {
        dispatcher.Register(QString::fromLatin1(name), RpcAccess::Application, std::move(handler));
    };
    add("QLWJOV SAVE", Save);
    add("QLWJOV JOV4NOTE", EncounterForNote);
    add("QLWJOV GET VISIT", VisitOfNote);
    add("QLWJOV HASVISIT", HasVisit);
    add("QLWJOV DELETE", DeleteVisit);
}
