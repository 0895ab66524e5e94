#pragma once

#include "access/KW508ComponentManager.h"
#include "access/KW508ScreenReaderDLLLinker.h"
#include "platform/WindowHandles.h"

#include <QPointer>
#include <QString>
#include <map>
#include <memory>
#include <unordered_map>

class QWidget;
class QEvent;
class QObject;
class TComponentHelper;
class TKW508AccessibilityManager;
class TKW508ComplexComponentManager;
class TKW508ManagedComponentClass;
class TTimer;

// Request and answer bits of the plug-in's data requests.
namespace DataBits {
constexpr int Caption = 0x1;
constexpr int Value = 0x2;
constexpr int ControlType = 0x4;
constexpr int State = 0x8;
constexpr int Instructions = 0x10;
constexpr int ItemInstructions = 0x20;
constexpr int Data = 0x40;
constexpr int Push = 0x1000;
constexpr int ItemChanged = 0x2000;
constexpr int NoData = 0x800000;
} // namespace DataBits

// What the registry remembers of the window the plug-in last asked about; every push compares
// against it.
struct TComponentData {
    HWND Handle = 0;
    bool CaptionQueried = false, ValueQueried = false, StateQueried = false, ItemInstrQueried = false;
    QString Caption;
    TAccessItem Item = 0;
    QString State;
    // Every item instruction answered or pushed, each followed by "^", the whole starting with "^".
    QString ItemInstructions;
};

// The one object, while a screen reader is served, that maps the plug-in's windows to the
// program's controls: it answers the plug-in's data requests and, on every key and mouse button,
// pushes what changed in the control the plug-in last asked about. Controls are keyed by pointer,
// windows by their handle.
class TKWGlobalComponentRegistry {
public:
    TKWGlobalComponentRegistry();
    ~TKWGlobalComponentRegistry();
    TKWGlobalComponentRegistry(const TKWGlobalComponentRegistry&) = delete;
    TKWGlobalComponentRegistry& operator=(const TKWGlobalComponentRegistry&) = delete;

    // Nothing for nullptr or a control already registered. A control without a usable window
    // waits, rechecked every 500 ms, until it has one.
    void RegisterComponent(QWidget* Component, TKW508AccessibilityManager* Manager);
    // The control is used as a key only: it may be half freed.
    void UnregisterComponent(const QWidget* Component);
    bool IsRegistered(const QWidget* Component) const;
    bool IsPending(const QWidget* Component) const;

    // The manager of the control found for Control's window.
    TKW508AccessibilityManager* GetManagerForHandle(QWidget* Control);

    void AnswerDataRequest(KWHWND WindowHandle, TComponentDataAnswer& Answer);
    // What the input hook runs before each key and mouse button reaches its receiver.
    void PushComponentChanges();

    const TComponentData& ComponentData() const { return FComponentData; }

private:
    friend class TComponentHelper;

    TComponentHelper* FindHelperByHandle(HWND Handle);
    bool RefreshHandles(HWND Handle);
    void RefreshHandleSubtree(TComponentHelper& Helper, bool& Found, bool& MovedToPending);
    // False when the helper is gone.
    void RecheckHandleEntry(TComponentHelper& Helper, bool& Found, bool& MovedToPending);
    void RecheckPendingHandles();
    void Index(TComponentHelper& Helper, HWND Handle);
    void MakePending(TComponentHelper& Helper);
    void HelperFreed(TComponentHelper* Helper);
    void Answer(TComponentHelper& Helper, HWND WindowHandle, int Request, TComponentDataAnswer& Answer, bool& Dead,
                int& Result);
    void DoPush();

    TComponentHelper* FCurrentHelper = nullptr;
    bool FDestroying = false;
    std::unordered_map<const QWidget*, std::unique_ptr<TComponentHelper>> FComponentRegistry;
    std::multimap<HWND, TComponentHelper*> FHandlesXREF;
    std::map<const QWidget*, TComponentHelper*> FHandlesPending;
    std::unique_ptr<TTimer> FPendingRecheckTimer;
    bool FCheckingPendingList = false;
    bool FUnregisteringComponent = false;
    TComponentData FComponentData;
    int FInputHook = 0;
};

// The registry while a screen reader is served; nullptr otherwise.
TKWGlobalComponentRegistry* ComponentRegistry();
// Creates the registry when a screen reader is served and there is none.
void EnsureComponentRegistry();
void FreeComponentRegistry();

// The control's window as the plug-in knows it: an alternate window for some classes; 0 while
// the control or its parent is hidden.
HWND GetControlHandle(QWidget* Control);
