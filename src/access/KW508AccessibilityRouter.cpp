/*
 * Decides once whether a plug-in serves the program, creates the matching screen reader and passes
 * the plug-in's requests on to it. The cached decision, the instance and the registration context
 * share one state, which lasts until FinalizeAccessibilityRouter clears it.
 */
#include "KW508AccessibilityRouter.h"

#include "MasterScreenReader.h"
#include "ScreenReaderExceptions.h"
#include "ScreenReaderRecheck.h"

#include "common/ScreenReader.h"

#include <memory>
#include <optional>

namespace {

struct TRouterState {
    std::optional<bool> FrameworkActive;
    std::unique_ptr<TKW508ScreenReader> Instance;
    TMasterScreenReader* Master = nullptr; // the instance, when it is the master
    TRegistrationContext Context;
};

TRouterState& State() {
    static TRouterState state;
    return state;
}

} // namespace

// The plug-in calls it from its own frames, which nothing may unwind into.
extern "C" {
static void ScreenReaderCallback(KWHWND WindowHandle, int32_t DataRequest) noexcept {
    // Master is set after the object is built and cleared before it is freed, so a request outside
    // that span is dropped.
    TMasterScreenReader* master = State().Master;
    if (!master)
        return;
    try {
        master->HandleDataRequest(WindowHandle, DataRequest);
    } catch (...) {
        HandleSRException(std::current_exception());
    }
}
}

namespace {

bool DecideFrameworkActive() {
    if (!ScreenReaderDLLFound())
        return false;
    // SRCheckJaws unloads the plug-in again; IsScreenReaderRunning reloads it and, given false,
    // leaves it loaded for SRInitialize.
    if (SRCheckJaws() && ScreenReaderActive())
        return IsScreenReaderRunning(false) && SRInitialize(ScreenReaderCallback);
    StartScreenReaderRecheck();
    return false;
}

} // namespace

bool ScreenReaderFrameworkActive() {
    if (!State().FrameworkActive)
        State().FrameworkActive = DecideFrameworkActive();
    return *State().FrameworkActive;
}

TKW508ScreenReader& ScreenReaderInstance() {
    TRouterState& state = State();
    if (!state.Instance) {
        if (ScreenReaderFrameworkActive()) {
            auto master = std::make_unique<TMasterScreenReader>(state.Context);
            state.Master = master.get();
            state.Instance = std::move(master);
        } else {
            state.Instance = std::make_unique<TNullScreenReader>();
        }
    }
    return *state.Instance;
}

void MarkFormClassNotDialog(const QString& FormClassName) {
    if (!ScreenReaderFrameworkActive())
        return;
    QStringList& notDialogs = State().Context.NotDialogClasses;
    // Names are kept in lower case, so spellings that differ only in case count once.
    if (const QString lower = FormClassName.toLower(); !notDialogs.contains(lower))
        notDialogs.append(lower);
    if (TMasterScreenReader* master = State().Master)
        master->MarkFormClassNotDialog(FormClassName);
}

void RouterInitProc() {
    TRegistrationContext& context = State().Context;
    context.ApplicationInitialized = true;
    // The exchange clears the flag, so a second call does not repeat the pass.
    if (std::exchange(context.PassPutOff, false) && ScreenReaderFrameworkActive()) {
        // Creates the master if nobody has asked for it yet; the next line needs Master set.
        ScreenReaderInstance();
        State().Master->RegisterAllBehaviors();
    }
}

void FinalizeAccessibilityRouter() {
    TRouterState& state = State();
    // Cleared first, so a callback during the master's destruction finds no half-destroyed object.
    state.Master = nullptr;
    state.Instance.reset();
    state.Context = {};
    state.FrameworkActive.reset();
    StopScreenReaderRecheck();
    ResetScreenReaderLinker();
}
