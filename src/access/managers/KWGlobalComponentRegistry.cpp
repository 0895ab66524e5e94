/*
 * Answers the screen reader's requests for data about a window and later pushes changes in that
 * data, using one helper per registered control. A helper is filed under its window handle in
 * FHandlesXREF or, while its control has no handle, in FHandlesPending, which a timer rechecks.
 * AnswerDataRequest finds the helper, fills the answer and records in FComponentData what was
 * asked and told; PushComponentChanges, run from the application's input hook, compares the
 * control with that record to decide what to send. A helper may be freed in the middle of this
 * work, so FCurrentHelper names the one in use, HelperFreed clears it, and the steps test it
 * before they go on.
 */
#include "KWGlobalComponentRegistry.h"

#include "AccessibilityException.h"
#include "ComponentClasses.h"
#include "KW508AccessibilityManager.h"

#include "access/KW508AccessibilityRouter.h"
#include "platform/Application.h"
#include "platform/Timer.h"

#include <QWidget>
#include <vector>

namespace {

// Empty until EnsureComponentRegistry fills it, and again after FreeComponentRegistry.
std::unique_ptr<TKWGlobalComponentRegistry>& Instance() {
    static std::unique_ptr<TKWGlobalComponentRegistry> instance;
    return instance;
}

// A request may free the helper it answers for; it is looked up again this often at most.
constexpr int MaxAnswerRounds = 3;

} // namespace

// What the registry knows of one registered control, and how each piece of its data is found:
// a redirect to another control, the form's caption settings (the caption only), then the
// component manager the form attached to it or the one of its class.
class TComponentHelper {
public:
    TComponentHelper(TKWGlobalComponentRegistry& Registry, QWidget* Component, TKW508AccessibilityManager* Manager)
        : FRegistry(Registry), FComponent(Component), FManager(Manager) {}
    // The registry and other helpers hold plain pointers to this object, so it reports its end for
    // them to be cleared.
    ~TComponentHelper() { FRegistry.HelperFreed(this); }
    TComponentHelper(const TComponentHelper&) = delete;
    TComponentHelper& operator=(const TComponentHelper&) = delete;

    // Chooses the component manager anew for each request or push, so the getters below rely on
    // this having run first. The form's own manager for the control wins over the one found for
    // its class.
    void InitializeComponentManager() {
        FComponentManager = FManager ? FManager->GetComponentManager(FComponent) : nullptr;
        if (!FComponentManager)
            FComponentManager = FManagedClassData;
        if (FComponentManager)
            FComponentManager->SetManager(FManager);
        // The old redirect is dropped first, so each early return below leaves the control
        // answering for itself.
        ClearRedirect();
        if (!FComponentManager || !FComponentManager->RedirectsComponent(FComponent))
            return;
        TManagedType type = TManagedType::mtNone;
        QWidget* redirected = FComponentManager->Redirect(FComponent, type);
        if (!redirected || !redirected->isVisible())
            return;
        TComponentHelper* helper = FRegistry.FindHelperByHandle(GetControlHandle(redirected));
        // A redirect that leads back to this helper is ignored, since its getters would otherwise
        // call themselves without end.
        if (!helper || helper == this)
            return;
        // The target answers through its own component manager, which has to be chosen before it
        // is asked.
        helper->InitializeComponentManager();
        FRedirectedComponent = redirected;
        FRedirectedHelper = helper;
        FRedirectedHelperType = type;
    }

    void ClearRedirect() {
        FRedirectedComponent = nullptr;
        FRedirectedHelper = nullptr;
        FRedirectedHelperType = TManagedType::mtNone;
    }

    // A redirect covers one kind of data: with mtValue, GetValue goes to the other control while
    // GetCaption still reads this one.
    bool IsRedirected(TManagedType Type) const {
        return FRedirectedHelper && FRedirectedComponent && FRedirectedHelperType == Type;
    }

    QString GetCaption(int& Result) {
        if (IsRedirected(TManagedType::mtCaption))
            return FRedirectedHelper->GetCaption(Result);
        // The caption set for the form comes first; the component manager is asked only when that
        // is empty.
        QString text = FManager ? FManager->GetAccessCaption(FComponent) : QString();
        if (text.isEmpty() && Manages(&TKW508ComponentManager::ManageCaption))
            text = FComponentManager->GetCaption(FComponent);
        return Flag(text, DataBits::Caption, Result);
    }
    QString GetComponentName(int& Result) {
        if (IsRedirected(TManagedType::mtComponentName))
            return FRedirectedHelper->GetComponentName(Result);
        return Flag(Manages(&TKW508ComponentManager::ManageComponentName) ? FComponentManager->GetComponentName(FComponent)
                                                                         : QString(),
                    DataBits::ControlType, Result);
    }
    QString GetInstructions(int& Result) {
        if (IsRedirected(TManagedType::mtInstructions))
            return FRedirectedHelper->GetInstructions(Result);
        return Flag(Manages(&TKW508ComponentManager::ManageInstructions) ? FComponentManager->GetInstructions(FComponent)
                                                                        : QString(),
                    DataBits::Instructions, Result);
    }
    QString GetItemInstructions(int& Result) {
        if (IsRedirected(TManagedType::mtItemInstructions))
            return FRedirectedHelper->GetItemInstructions(Result);
        return Flag(Manages(&TKW508ComponentManager::ManageItemInstructions)
                        ? FComponentManager->GetItemInstructions(FComponent)
                        : QString(),
                    DataBits::ItemInstructions, Result);
    }
    QString GetValue(int& Result) {
        if (IsRedirected(TManagedType::mtValue))
            return FRedirectedHelper->GetValue(Result);
        return Flag(Manages(&TKW508ComponentManager::ManageValue) ? FComponentManager->GetValue(FComponent) : QString(),
                    DataBits::Value, Result);
    }
    QString GetData(const QString& Value, int& Result) {
        if (IsRedirected(TManagedType::mtData))
            return FRedirectedHelper->GetData(Value, Result);
        return Flag(Manages(&TKW508ComponentManager::ManageData) ? FComponentManager->GetData(FComponent, Value)
                                                                : QString(),
                    DataBits::Data, Result);
    }
    QString GetState(int& Result) {
        if (IsRedirected(TManagedType::mtState))
            return FRedirectedHelper->GetState(Result);
        QString text;
        // State is read only for a control that is also monitored for state changes, so an
        // unmonitored one reports none even if its manager could give it.
        if (MonitorForStateChange() && Manages(&TKW508ComponentManager::ManageState)) {
            try {
                text = FComponentManager->GetState(FComponent);
            } catch (...) {
                // A failed read counts as no state: the State bit stays unset and the other pieces
                // of the answer are still delivered.
                return {};
            }
        }
        return Flag(text, DataBits::State, Result);
    }
    TAccessItem GetItem() {
        if (IsRedirected(TManagedType::mtItemChange))
            return FRedirectedHelper->GetItem();
        // A true answer here implies a component manager, as the redirected case has already
        // returned; 0 stands for no item.
        return MonitorForItemChange() ? FComponentManager->GetItem(FComponent) : 0;
    }

    bool ManageCaption() { return Asks(TManagedType::mtCaption, &TKW508ComponentManager::ManageCaption); }
    bool ManageComponentName() {
        return Asks(TManagedType::mtComponentName, &TKW508ComponentManager::ManageComponentName);
    }
    bool ManageItemInstructions() {
        return Asks(TManagedType::mtItemInstructions, &TKW508ComponentManager::ManageItemInstructions);
    }
    bool ManageValue() { return Asks(TManagedType::mtValue, &TKW508ComponentManager::ManageValue); }
    bool ManageData() { return Asks(TManagedType::mtData, &TKW508ComponentManager::ManageData); }
    bool MonitorForItemChange() {
        return Asks(TManagedType::mtItemChange, &TKW508ComponentManager::MonitorForItemChange);
    }
    // Needs two questions answered with yes, so it can't go through Asks. Its redirect kind is
    // mtStateChange, separate from the mtState that GetState follows.
    bool MonitorForStateChange() {
        if (IsRedirected(TManagedType::mtStateChange))
            return FRedirectedHelper->MonitorForStateChange();
        return Manages(&TKW508ComponentManager::MonitorForStateChange) && Manages(&TKW508ComponentManager::ManageState);
    }
    // PushComponentChanges skips such a control, as there is no component manager to compare with.
    bool StandardComponent() const { return !FComponentManager; }

    TKWGlobalComponentRegistry& FRegistry;
    QWidget* FRedirectedComponent = nullptr;
    TComponentHelper* FRedirectedHelper = nullptr;
    TManagedType FRedirectedHelperType = TManagedType::mtNone;
    // The key of this helper's entry in FHandlesXREF, or 0 while it is pending. It has to match
    // the entry, because removal searches under this key.
    HWND FHandleKey = 0;
    QWidget* FComponent;
    TKW508AccessibilityManager* FManager;
    // Looked up at registration and used when the form supplies no component manager for the
    // control.
    TKW508ManagedComponentClass* FManagedClassData = nullptr;
    TKW508ComponentManager* FComponentManager = nullptr;
    TKW508ComplexComponentManager* FComplexManager = nullptr;

private:
    using TQuestion = bool (TKW508ComponentManager::*)(QWidget*);
    // False without a component manager, so callers may use FComponentManager directly after a
    // true answer.
    bool Manages(TQuestion Question) { return FComponentManager && (FComponentManager->*Question)(FComponent); }
    bool Asks(TManagedType Type, TQuestion Question) {
        if (IsRedirected(Type))
            return FRedirectedHelper->Asks(Type, Question);
        return Manages(Question);
    }
    // Sets the bit only for a text that isn't empty, so the collected result names just the pieces
    // that have something to say.
    static QString Flag(QString Text, int Bit, int& Result) {
        if (!Text.isEmpty())
            Result |= Bit;
        return Text;
    }
};

// -- the registry ----------------------------------------------------------------------------

TKWGlobalComponentRegistry::TKWGlobalComponentRegistry() : FPendingRecheckTimer(std::make_unique<TTimer>(nullptr)) {
    // The timer stays off until MakePending has something for it to recheck.
    FPendingRecheckTimer->SetEnabled(false);
    FPendingRecheckTimer->SetInterval(500);
    FPendingRecheckTimer->OnTimer = [this](TObject*) { RecheckPendingHandles(); };
    // The hook looks for changes whenever input arrives. The enabled flag lives inside the lambda
    // and lasts from one event to the next.
    if (TApplication* app = Application())
        FInputHook = app->AddInputHook([this, enabled = true](QObject*, const QEvent*) mutable {
            // Its own work is never re-entered; whatever fails, the event goes on to its receiver.
            if (!std::exchange(enabled, false))
                return;
            try {
                PushComponentChanges();
            } catch (...) {
                qWarning("Screen reader push failed: %s", qUtf8Printable(ExceptionMessage(std::current_exception())));
            }
            enabled = true;
        });
    ScreenReaderInstance().AddComponentDataNeededEventHandler(
        MethodOf<&TKWGlobalComponentRegistry::AnswerDataRequest>(this));
}

TKWGlobalComponentRegistry::~TKWGlobalComponentRegistry() {
    // Must be set first: the helpers call HelperFreed as they are destroyed, which would otherwise
    // walk the map that is being cleared.
    FDestroying = true;
    ScreenReaderInstance().RemoveComponentDataNeededEventHandler(
        MethodOf<&TKWGlobalComponentRegistry::AnswerDataRequest>(this));
    if (TApplication* app = Application(); app && FInputHook)
        app->RemoveInputHook(FInputHook);
    FPendingRecheckTimer.reset();
    // The two tables of plain pointers are emptied before the map that owns the helpers.
    FHandlesXREF.clear();
    FHandlesPending.clear();
    FComponentRegistry.clear();
}

HWND GetControlHandle(QWidget* Control) {
    // A hidden control counts as having no handle, and that is what sends it to the pending list.
    if (!Control || !Control->isVisible())
        return 0;
    if (const TAlternateHandleData* alternate = FindAlternateHandle(Control))
        return alternate->GetHandle(Control);
    return WindowHandle(Control);
}

void TKWGlobalComponentRegistry::RegisterComponent(QWidget* Component, TKW508AccessibilityManager* Manager) {
    // The first registration stands: a second one for the same control is ignored, even with
    // another manager.
    if (!Component || FDestroying || FComponentRegistry.contains(Component))
        return;
    auto owned = std::make_unique<TComponentHelper>(*this, Component, Manager);
    TComponentHelper& helper = *owned;
    // Entered before Refresh is called, so a registration of the same control from within that
    // call would find it present and return.
    FComponentRegistry.emplace(Component, std::move(owned));
    helper.FManagedClassData = FindManagedClass(Component);
    if ((helper.FComplexManager = FindComplexManager(Component)))
        helper.FComplexManager->Refresh(Component, Manager);
    if (const HWND handle = GetControlHandle(Component))
        Index(helper, handle);
    else
        MakePending(helper);
}

void TKWGlobalComponentRegistry::Index(TComponentHelper& Helper, HWND Handle) {
    // Several helpers may be filed under one handle, so code that removes an entry compares the
    // helper as well as the key.
    Helper.FHandleKey = Handle;
    FHandlesXREF.emplace(Handle, &Helper);
}

void TKWGlobalComponentRegistry::MakePending(TComponentHelper& Helper) {
    Helper.FHandleKey = 0;
    FHandlesPending[Helper.FComponent] = &Helper;
    FPendingRecheckTimer->SetEnabled(true);
}

void TKWGlobalComponentRegistry::UnregisterComponent(const QWidget* Component) {
    if (!Component || FDestroying)
        return;
    const auto found = FComponentRegistry.find(Component);
    if (found == FComponentRegistry.end())
        return;
    // Stops RecheckPendingHandles from starting or continuing while the tables change; the
    // previous value is restored so that nested calls work.
    const bool wasUnregistering = std::exchange(FUnregisteringComponent, true);
    // Ownership is taken out of the map first, so the helper is destroyed only after the tables
    // have forgotten it and HelperFreed no longer meets its entry.
    std::unique_ptr<TComponentHelper> helper = std::move(found->second);
    FComponentRegistry.erase(found);
    // This helper's own entry: another control's may share the handle.
    for (auto [at, end] = FHandlesXREF.equal_range(helper->FHandleKey); at != end; ++at)
        if (at->second == helper.get()) {
            FHandlesXREF.erase(at);
            break;
        }
    FHandlesPending.erase(Component);
    helper.reset();
    FUnregisteringComponent = wasUnregistering;
}

void TKWGlobalComponentRegistry::HelperFreed(TComponentHelper* Helper) {
    if (FDestroying)
        return; // the helpers go all together
    // The current helper is also dropped when it redirects to the freed one, since its getters
    // would go on calling the freed target.
    if (FCurrentHelper == Helper || (FCurrentHelper && FCurrentHelper->FRedirectedHelper == Helper))
        FCurrentHelper = nullptr;
    for (auto& [component, helper] : FComponentRegistry)
        if (helper && helper->FRedirectedHelper == Helper)
            helper->ClearRedirect();
}

bool TKWGlobalComponentRegistry::IsRegistered(const QWidget* Component) const {
    return FComponentRegistry.contains(Component);
}

bool TKWGlobalComponentRegistry::IsPending(const QWidget* Component) const {
    return FHandlesPending.contains(Component);
}

void TKWGlobalComponentRegistry::RecheckPendingHandles() {
    // The exchange stands last so that the flag isn't set when an earlier test returns; left set,
    // it would block later rechecks.
    if (FDestroying || FUnregisteringComponent || std::exchange(FCheckingPendingList, true))
        return;
    for (auto at = FHandlesPending.begin(); at != FHandlesPending.end() && !FDestroying && !FUnregisteringComponent;) {
        if (const HWND handle = GetControlHandle(at->second->FComponent)) {
            // Filed before the erase, because the helper is reached through the pending entry.
            Index(*at->second, handle);
            at = FHandlesPending.erase(at);
        } else {
            ++at;
        }
    }
    if (FHandlesPending.empty())
        FPendingRecheckTimer->SetEnabled(false);
    FCheckingPendingList = false;
}

TComponentHelper* TKWGlobalComponentRegistry::FindHelperByHandle(HWND Handle) {
    // A window that is gone or hidden has no helper, even if an entry for its handle remains.
    if (!IsWindow(Handle) || !IsWindowVisible(Handle))
        return nullptr;
    auto found = FHandlesXREF.find(Handle);
    // A miss can mean that a control's window handle has changed, so the entries are brought up to
    // date and searched once more.
    if (found == FHandlesXREF.end() && RefreshHandles(Handle))
        found = FHandlesXREF.find(Handle);
    if (found == FHandlesXREF.end())
        return nullptr;
    // A redirect recorded by the last InitializeComponentManager is followed here for one step.
    return found->second->FRedirectedHelper ? found->second->FRedirectedHelper : found->second;
}

bool TKWGlobalComponentRegistry::RefreshHandles(HWND Handle) {
    const bool timerWasOn = FPendingRecheckTimer->Enabled();
    FPendingRecheckTimer->SetEnabled(false);
    bool found = false, movedToPending = false;
    TComponentHelper* ancestor = nullptr;
    // Climbs to the nearest ancestor on file: if 30 and its parent 20 are unknown but the next
    // parent 10 is filed, the helper of 10 is taken and only its subtree is rechecked.
    for (HWND h = Handle; h && !ancestor; h = GetParent(h))
        if (const auto at = FHandlesXREF.find(h); at != FHandlesXREF.end())
            ancestor = at->second;
    if (ancestor) {
        RefreshHandleSubtree(*ancestor, found, movedToPending);
    } else {
        // Without a known ancestor every entry is checked. The helpers are copied out first,
        // because RecheckHandleEntry erases and inserts entries in the table being read.
        std::vector<TComponentHelper*> helpers;
        for (const auto& [handle, helper] : FHandlesXREF)
            helpers.push_back(helper);
        for (auto at = helpers.rbegin(); at != helpers.rend(); ++at)
            RecheckHandleEntry(**at, found, movedToPending);
    }
    FPendingRecheckTimer->SetEnabled(timerWasOn || movedToPending);
    // True means that some control was filed under a new handle, not that it was the one sought,
    // so the caller searches again.
    return found;
}

void TKWGlobalComponentRegistry::RefreshHandleSubtree(TComponentHelper& Helper, bool& Found, bool& MovedToPending) {
    if (Helper.FComplexManager)
        Helper.FComplexManager->Refresh(Helper.FComponent, Helper.FManager);
    for (QWidget* child : Helper.FComponent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const auto registered = FComponentRegistry.find(child);
        // Unregistered children are skipped with all below them, and so are pending ones, which
        // the timer handles.
        if (registered == FComponentRegistry.end() || !registered->second->FHandleKey)
            continue;
        TComponentHelper& childHelper = *registered->second;
        const HWND before = childHelper.FHandleKey;
        RecheckHandleEntry(childHelper, Found, MovedToPending);
        // Only a child with a new handle is followed further down; one that kept its handle or
        // became pending ends the branch.
        if (childHelper.FHandleKey && childHelper.FHandleKey != before)
            RefreshHandleSubtree(childHelper, Found, MovedToPending);
    }
}

void TKWGlobalComponentRegistry::RecheckHandleEntry(TComponentHelper& Helper, bool& Found, bool& MovedToPending) {
    const HWND current = GetControlHandle(Helper.FComponent);
    if (current == Helper.FHandleKey)
        return;
    // The old entry has to go before Index or MakePending overwrites FHandleKey, the key it is
    // found under.
    for (auto [at, end] = FHandlesXREF.equal_range(Helper.FHandleKey); at != end; ++at)
        if (at->second == &Helper) {
            FHandlesXREF.erase(at);
            break;
        }
    // A control filed under 10 that now reports 12 moves to 12 and counts as found; one that now
    // reports 0 goes to the pending list.
    if (!current) {
        MakePending(Helper);
        MovedToPending = true;
    } else {
        Index(Helper, current);
        Found = true;
    }
}

TKW508AccessibilityManager* TKWGlobalComponentRegistry::GetManagerForHandle(QWidget* Control) {
    const TComponentHelper* helper = FindHelperByHandle(GetControlHandle(Control));
    // The lookup follows redirects, so this can be the manager of the control redirected to.
    return helper ? helper->FManager : nullptr;
}

void TKWGlobalComponentRegistry::AnswerDataRequest(KWHWND WindowHandle, TComponentDataAnswer& Answer) {
    if (FDestroying)
        return;
    const auto handle = static_cast<HWND>(WindowHandle);
    // The record covers one window. A request for another starts it afresh, while repeated
    // requests for the same window add to what counts as queried.
    if (FComponentData.Handle != handle) {
        FComponentData = TComponentData();
        FComponentData.Handle = handle;
    }
    // DataStatus brings in the bits asked for and takes out the bits answered, so the request is
    // saved before the answer is reset.
    const int request = Answer.DataStatus;
    FCurrentHelper = FindHelperByHandle(handle);
    if (!FCurrentHelper) {
        Answer = TComponentDataAnswer();
        Answer.DataStatus = DataBits::NoData;
        return;
    }
    // Tells a freed control from a freed helper: only while the control lives is it worth looking
    // for a new helper.
    const QPointer<QWidget> control = FCurrentHelper->FComponent;
    bool dead = false;
    int result = 0;
    try {
        for (int round = 0; round < MaxAnswerRounds && FCurrentHelper && !dead; ++round) {
            TComponentHelper& helper = *FCurrentHelper;
            // Each round starts from an empty answer, so nothing from a helper freed halfway is
            // mixed with its successor's data.
            Answer = TComponentDataAnswer{};
            result = 0;
            this->Answer(helper, handle, request, Answer, dead, result);
            // A helper still current means that the round ran to its end or the window died; a
            // cleared one with a living control leads to another round.
            if (FCurrentHelper || !control)
                break;
            FCurrentHelper = FindHelperByHandle(GetControlHandle(control));
        }
    } catch (...) {
        FCurrentHelper = nullptr;
        throw;
    }
    FCurrentHelper = nullptr;
    // Pieces gathered before the window died are still reported; NoData is given only if there
    // were none.
    Answer.DataStatus = dead && result == 0 ? DataBits::NoData : result;
}

void TKWGlobalComponentRegistry::Answer(TComponentHelper& Helper, HWND WindowHandle, int Request,
                                        TComponentDataAnswer& Answer, bool& Dead, int& Result) {
    // Dead latches: once the window is found gone or hidden, the later steps are skipped even if
    // it shows again.
    const auto alive = [&] { return !Dead && (Dead = !IsWindow(WindowHandle) || !IsWindowVisible(WindowHandle), !Dead); };
    // Helper may be freed by any step: each goes on only while it is the current helper.
    const auto current = [&] { return FCurrentHelper == &Helper && alive(); };
    if (!alive())
        return;
    Helper.InitializeComponentManager();
    if (Request & DataBits::Caption && current())
        Answer.Caption = Helper.GetCaption(Result);
    if (Request & DataBits::Value && current()) {
        Answer.Value = Helper.GetValue(Result);
        // Data is fetched along with Value because it is worked out from it, and a request for
        // Value covers both.
        if (current())
            Answer.Data = Helper.GetData(Answer.Value, Result);
    }
    if (Request & DataBits::ControlType && current())
        Answer.ControlType = Helper.GetComponentName(Result);
    if (Request & DataBits::State && current())
        Answer.State = Helper.GetState(Result);
    if (Request & DataBits::Instructions && current())
        Answer.Instructions = Helper.GetInstructions(Result);
    if (Request & DataBits::ItemInstructions && current())
        Answer.ItemInstructions = Helper.GetItemInstructions(Result);
    // Nothing is recorded if the helper was lost or if a request made meanwhile switched the
    // record to another window.
    if (FComponentData.Handle != WindowHandle || !current())
        return;
    if (Request & DataBits::Caption) {
        FComponentData.CaptionQueried = true;
        FComponentData.Caption = Answer.Caption;
    }
    if (Request & DataBits::Value) {
        FComponentData.ValueQueried = true;
        // The item is recorded instead of the value's text, as DoPush detects a new value by a
        // changed item.
        if (Helper.MonitorForItemChange())
            FComponentData.Item = Helper.GetItem();
    }
    if (Request & DataBits::State) {
        FComponentData.StateQueried = true;
        FComponentData.State = Answer.State;
    }
    if (Request & DataBits::ItemInstructions) {
        FComponentData.ItemInstrQueried = true;
        // The marks delimit whole texts: "Press Enter" is stored as "^Press Enter^", so a search
        // for "^Enter^" doesn't match a part of it.
        FComponentData.ItemInstructions = u'^' + Answer.ItemInstructions + u'^';
    }
}

void TKWGlobalComponentRegistry::PushComponentChanges() {
    // There is nothing to compare until the screen reader has asked about a window.
    if (FDestroying || !ComponentPushBound() || !FComponentData.Handle)
        return;
    TComponentHelper* helper = FindHelperByHandle(FComponentData.Handle);
    if (!helper)
        return;
    helper->InitializeComponentManager();
    if (helper->StandardComponent() || SRConfigChangePending())
        return;
    FCurrentHelper = helper;
    try {
        DoPush();
    } catch (...) {
        FCurrentHelper = nullptr;
        throw;
    }
    FCurrentHelper = nullptr;
}

void TKWGlobalComponentRegistry::DoPush() {
    TComponentData& data = FComponentData;
    TComponentHelper* helper = FCurrentHelper;
    // Before each step the window must still be there and shown, and its helper not freed.
    const auto alive = [&] {
        return FCurrentHelper == helper && IsWindow(data.Handle) && IsWindowVisible(data.Handle);
    };
    TComponentDataAnswer push;
    int flags = 0, ignored = 0;
    bool checkState = true;
    if (!alive())
        return;
    // Only pieces that were queried earlier are compared, since the record holds nothing
    // meaningful for the others.
    if (data.CaptionQueried && helper->ManageCaption()) {
        const QString caption = helper->GetCaption(ignored);
        if (caption != data.Caption) {
            data.Caption = caption;
            // A caption that became empty is recorded but not sent, so the same text returning
            // later counts as a change.
            if (!caption.isEmpty()) {
                flags |= DataBits::Caption;
                push.Caption = caption;
            }
        }
    }
    if (!alive())
        return;
    if (data.ValueQueried && helper->MonitorForItemChange()) {
        const TAccessItem item = helper->GetItem();
        if (item != data.Item) {
            data.Item = item;
            // The state is dealt with here as part of the new item, so the separate check below
            // must not send it a second time.
            checkState = false;
            int itemFlags = 0;
            if (helper->ManageValue() && alive())
                push.Value = helper->GetValue(itemFlags);
            if (helper->ManageData() && alive())
                push.Data = helper->GetData(push.Value, itemFlags);
            if (data.StateQueried && helper->MonitorForStateChange() && alive()) {
                const QString state = helper->GetState(ignored);
                if (state != data.State)
                    data.State = state;
                // Sent even when it equals the previous item's state, because it now describes
                // another item.
                if (!state.isEmpty()) {
                    push.State = state;
                    itemFlags |= DataBits::State;
                    if (data.ItemInstrQueried && helper->ManageItemInstructions() && alive()) {
                        const QString text = helper->GetItemInstructions(ignored);
                        // Instructions are sent once per window record: after "^Press Enter^",
                        // "Press Space" is sent and gives "^Press Enter^Press Space^", and going
                        // back to "Press Enter" sends none.
                        if (!text.isEmpty() && !data.ItemInstructions.contains(u'^' + text + u'^')) {
                            data.ItemInstructions += text + u'^';
                            push.ItemInstructions = text;
                            flags |= DataBits::ItemInstructions;
                        }
                    }
                }
            }
            // An item without value, data or state is recorded but not announced as changed.
            if (itemFlags & (DataBits::Value | DataBits::Data | DataBits::State))
                flags |= itemFlags | DataBits::ItemChanged;
        }
    }
    if (!alive())
        return;
    if (checkState && data.StateQueried && helper->MonitorForStateChange()) {
        const QString state = helper->GetState(ignored);
        if (state != data.State) {
            data.State = state;
            if (!state.isEmpty()) {
                push.State = state;
                flags |= DataBits::State;
            }
        }
    }
    // Leaves before the control type is added, so that is never the only thing pushed.
    if (!alive() || !flags)
        return;
    if (helper->ManageComponentName()) {
        push.ControlType = helper->GetComponentName(ignored);
        if (push.ControlType.isEmpty())
            throw EKW508AccessibilityException(
                QStringLiteral("ControlType nil in KW508AccessibilityManager.AddControlType"));
        flags |= DataBits::ControlType;
    }
    push.DataStatus = flags | DataBits::Push;
    SRComponentData(data.Handle, push);
}

// Null while no registry exists, so callers have to test the result.
TKWGlobalComponentRegistry* ComponentRegistry() {
    return Instance().get();
}

void EnsureComponentRegistry() {
    // Repeated calls keep the existing registry, and none is created while the screen reader
    // framework is inactive.
    if (!Instance() && ScreenReaderFrameworkActive())
        Instance() = std::make_unique<TKWGlobalComponentRegistry>();
}

void FreeComponentRegistry() {
    // reset empties the pointer before it deletes, so ComponentRegistry already gives null while
    // the destructor runs.
    Instance().reset();
}
