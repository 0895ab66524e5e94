#pragma once

#include "platform/Component.h"
#include "platform/Method.h"

#include <functional>
#include <memory>
#include <vector>

// A plain procedure taking the object that sends a notification.
using TNotifyProc = void (*)(TObject* Sender);
// Asked before the subscribers are told; setting CanNotify to false tells nobody.
using TCanNotifyEvent = std::function<void(TObject* Sender, bool& CanNotify)>;

// The subscribers of one object's changes, methods and procedures, in the order they came.
// Each is held once: a method by its code and object, a procedure by its code.
class TQLNotifyList {
public:
    // -1 for a method without code or a null procedure, as for one that is not in the list.
    int IndexOf(const TNotifyEvent& Method) const;
    int IndexOf(TNotifyProc Proc) const;
    void Add(const TNotifyEvent& Method);
    void Add(TNotifyProc Proc);
    void Remove(const TNotifyEvent& Method);
    void Remove(TNotifyProc Proc);
    void Clear() { FEntries.clear(); }
    int Count() const { return static_cast<int>(FEntries.size()); }
    void Delete(int Index);

    // The method of a procedure's entry is unassigned, and the procedure of a method's is null.
    TNotifyEvent Items(int Index) const;
    void SetItems(int Index, const TNotifyEvent& Method);
    TNotifyProc Procs(int Index) const;
    void SetProcs(int Index, TNotifyProc Proc);
    bool IsProc(int Index) const;

    // Tells the subscribers present when it starts, in order. One that is removed meanwhile,
    // by itself or by another, is not told afterwards; one added meanwhile waits for the next.
    void Notify(TObject* Sender) const;

private:
    struct Entry {
        TNotifyEvent Method;
        TNotifyProc Proc = nullptr;
        bool operator==(const Entry&) const = default;
    };
    void CheckIndex(int Index) const;
    int IndexOfEntry(const Entry& E) const;

    std::vector<Entry> FEntries;
};

class TQLNotifier;
// The reference to a notifier: the notifier lives as long as one exists.
using IQLNotifier = std::shared_ptr<TQLNotifier>;

// Tells subscribers that its owner changed, unless an update is in progress or OnNotify vetoes.
class TQLNotifier : public std::enable_shared_from_this<TQLNotifier> {
public:
    static IQLNotifier Create(TObject* Owner);
    TQLNotifier(const TQLNotifier&) = delete;
    TQLNotifier& operator=(const TQLNotifier&) = delete;

    // Only asked when there are subscribers.
    TCanNotifyEvent OnNotify;

    void BeginUpdate() { ++FUpdateCount; }
    // Ends one level; when the last ends and DoNotify is set, the subscribers are told. An
    // EndUpdate without a BeginUpdate does nothing.
    void EndUpdate(bool DoNotify);

    void NotifyWhenChanged(const TNotifyEvent& Event);
    void NotifyWhenChanged(TNotifyProc Proc);
    void RemoveNotify(const TNotifyEvent& Event);
    void RemoveNotify(TNotifyProc Proc);

    // Notify() reports the owner as the sender.
    void Notify();
    void Notify(TObject* Sender);
    // Notify(Sender) of this notifier as a method, for another object's change event.
    TNotifyEvent NotifyMethod();

private:
    explicit TQLNotifier(TObject* Owner) : FOwner(Owner) {}
    // Created with the first subscriber.
    TQLNotifyList& NotifyList();
    friend class TQLStringList; // forgets its owner when the list goes first

    std::unique_ptr<TQLNotifyList> FNotifyList;
    int FUpdateCount = 0;
    TObject* FOwner;
};
