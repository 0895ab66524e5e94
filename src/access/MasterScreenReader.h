#pragma once

#include "KW508ScreenReader.h"

#include "common/KWMethodList.h"

#include <QStringList>
#include <vector>

struct TCustomBehavior;

// What the master shares with the router: whether the application has been initialised, whether
// a registration pass was put off until then, and the form classes that are no dialogs (in lower
// case).
struct TRegistrationContext {
    bool ApplicationInitialized = false;
    bool PassPutOff = false;
    QStringList NotDialogClasses;
};

// The screen reader while a plug-in runs. Behaviours are kept, each once whatever its letter
// case, and reach the plug-in in one pass once the application is initialised: the roles of the
// dialog forms, the end-of-forms marker, then everything registered before; afterwards each new
// one is sent as it comes. A pass that fails is tried again with the next registration.
class TMasterScreenReader : public TKW508ScreenReader {
public:
    explicit TMasterScreenReader(TRegistrationContext& Context);
    // Shuts the plug-in down.
    ~TMasterScreenReader() override;
    TMasterScreenReader(const TMasterScreenReader&) = delete;
    TMasterScreenReader& operator=(const TMasterScreenReader&) = delete;

    void RegisterCustomClassBehavior(const QString& Before, const QString& After) override;
    void RegisterClassAsMSAA(const QString& ClassName) override;
    void AddComponentDataNeededEventHandler(const TComponentDataNeededEvent& Event) override;
    void RemoveComponentDataNeededEventHandler(const TComponentDataNeededEvent& Event) override;
    void Speak(const QString& Text) override;
    void RegisterDictionaryChange(const QString& Before, const QString& After) override;
    // Raises "Key Mapping description for <Key> exceeds 255 characters" for a description too
    // long to send.
    void RegisterCustomKeyMapping(const QString& Key, const TKeyMapProcedure& Proc, const QString& ShortDescription,
                                  const QString& LongDescription) override;

    // The form class is no dialog (behaviour type 3).
    void MarkFormClassNotDialog(const QString& ClassName);
    // The full registration pass; put off while the application is not initialised.
    void RegisterAllBehaviors();
    // What the plug-in asks through its callback: a key mapping to run, or the data of a window,
    // which the handlers fill and which is sent back.
    void HandleDataRequest(KWHWND WindowHandle, int DataRequest);

private:
    void SendCustomBehavior(const QString& Before, const QString& After, int BehaviorType);
    // The stored text of the behaviour, kept now when it is new.
    QString Remember(const TCustomBehavior& Behavior);
    QStringList RegisterDialogForms();

    TRegistrationContext& FContext;
    TKWMethodList<void(KWHWND, TComponentDataAnswer&)> FEventHandlers;
    QStringList FCustomBehaviors;
    bool FDataHasBeenRegistered = false;
    bool FTrying2Register = false;
    std::vector<TKeyMapProcedure> FKeyProc;
};
