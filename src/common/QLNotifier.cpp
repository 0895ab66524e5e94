/*
 * Subscribers sit in a vector of entries, each meant for either a method or a plain procedure, and
 * are told by walking a copy of it. TQLNotifier puts a nesting counter and a veto in front: a
 * change gets through only at count zero, with a subscriber present and OnNotify agreeing. Changes
 * reported during an update are not remembered; the argument of the outermost EndUpdate decides
 * whether one notification stands for them all.
 */
#include "QLNotifier.h"

#include "platform/Exception.h"

void TQLNotifyList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

int TQLNotifyList::IndexOfEntry(const Entry& E) const {
    for (int i = 0; i < Count(); ++i)
        if (FEntries[i] == E)
            return i;
    return -1;
}

// The test for an unassigned method matters because SetItems can store an empty entry, which would
// otherwise match it.
int TQLNotifyList::IndexOf(const TNotifyEvent& Method) const {
    return Method ? IndexOfEntry(Entry{Method, nullptr}) : -1;
}

int TQLNotifyList::IndexOf(TNotifyProc Proc) const {
    return Proc ? IndexOfEntry(Entry{{}, Proc}) : -1;
}

void TQLNotifyList::Add(const TNotifyEvent& Method) {
    if (Method && IndexOf(Method) < 0)
        FEntries.push_back(Entry{Method, nullptr});
}

void TQLNotifyList::Add(TNotifyProc Proc) {
    if (Proc && IndexOf(Proc) < 0)
        FEntries.push_back(Entry{{}, Proc});
}

void TQLNotifyList::Remove(const TNotifyEvent& Method) {
    if (const int i = IndexOf(Method); i >= 0)
        Delete(i);
}

void TQLNotifyList::Remove(TNotifyProc Proc) {
    if (const int i = IndexOf(Proc); i >= 0)
        Delete(i);
}

void TQLNotifyList::Delete(int Index) {
    CheckIndex(Index);
    FEntries.erase(FEntries.begin() + Index);
}

TNotifyEvent TQLNotifyList::Items(int Index) const {
    CheckIndex(Index);
    return FEntries[Index].Method;
}

// Replaces the whole entry, so a procedure's slot becomes a method's; an unassigned Method leaves
// a slot that still counts but that Notify passes over.
void TQLNotifyList::SetItems(int Index, const TNotifyEvent& Method) {
    CheckIndex(Index);
    FEntries[Index] = Entry{Method, nullptr};
}

TNotifyProc TQLNotifyList::Procs(int Index) const {
    CheckIndex(Index);
    return FEntries[Index].Proc;
}

void TQLNotifyList::SetProcs(int Index, TNotifyProc Proc) {
    CheckIndex(Index);
    FEntries[Index] = Entry{{}, Proc};
}

bool TQLNotifyList::IsProc(int Index) const {
    CheckIndex(Index);
    return FEntries[Index].Proc != nullptr;
}

void TQLNotifyList::Notify(TObject* Sender) const {
    // Subscribers may add or remove entries while being told, which would invalidate iterators
    // into FEntries.
    const std::vector<Entry> snapshot = FEntries;
    for (const Entry& e : snapshot) {
        // Checked against the live list: if A of A, B, C removes B, B is skipped and C is still
        // told.
        if (IndexOfEntry(e) < 0)
            continue;
        if (e.Proc)
            e.Proc(Sender);
        else if (e.Method)
            e.Method(Sender);
    }
}

IQLNotifier TQLNotifier::Create(TObject* Owner) {
    return IQLNotifier(new TQLNotifier(Owner));
}

void TQLNotifier::EndUpdate(bool DoNotify) {
    // An unmatched call would otherwise take the count to -1 and silence Notify, which demands
    // exactly 0.
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount == 0 && DoNotify)
        Notify(FOwner);
}

TQLNotifyList& TQLNotifier::NotifyList() {
    if (!FNotifyList)
        FNotifyList = std::make_unique<TQLNotifyList>();
    return *FNotifyList;
}

void TQLNotifier::NotifyWhenChanged(const TNotifyEvent& Event) {
    NotifyList().Add(Event);
}

void TQLNotifier::NotifyWhenChanged(TNotifyProc Proc) {
    NotifyList().Add(Proc);
}

void TQLNotifier::RemoveNotify(const TNotifyEvent& Event) {
    if (FNotifyList)
        FNotifyList->Remove(Event);
}

void TQLNotifier::RemoveNotify(TNotifyProc Proc) {
    if (FNotifyList)
        FNotifyList->Remove(Proc);
}

void TQLNotifier::Notify() {
    Notify(FOwner);
}

void TQLNotifier::Notify(TObject* Sender) {
    if (FUpdateCount != 0 || !FNotifyList || FNotifyList->Count() == 0)
        return;
    // A subscriber may drop the last reference to this notifier while it is being told.
    const IQLNotifier keepAlive = shared_from_this();
    bool canNotify = true;
    if (OnNotify)
        OnNotify(Sender, canNotify);
    if (canNotify)
        FNotifyList->Notify(Sender);
}

TNotifyEvent TQLNotifier::NotifyMethod() {
    // The cast picks the overload that takes a sender; the bare name would be ambiguous.
    return MethodOf<static_cast<void (TQLNotifier::*)(TObject*)>(&TQLNotifier::Notify)>(this);
}
