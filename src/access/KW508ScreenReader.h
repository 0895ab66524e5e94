#pragma once

#include "KW508ScreenReaderDLLLinker.h"

#include "platform/Method.h"

#include <QString>
#include <functional>

// Asked, in the order added, for the data of the window a plug-in asks about; each may change the
// status and fill texts, and sees what the earlier ones filled.
using TComponentDataNeededEvent = TMethod<void(KWHWND WindowHandle, TComponentDataAnswer& Answer)>;
// Run when the user presses a key mapped through RegisterCustomKeyMapping.
using TKeyMapProcedure = std::function<void()>;

// The process-wide screen reader the rest of the program speaks to and registers with: a master
// bound to a running plug-in, or a null reader that ignores every request. Every operation may be
// called at any time, before or after activation and before the application is initialised.
class TKW508ScreenReader {
public:
    virtual ~TKW508ScreenReader() = default;

    // The role (After) a control or form class (Before) plays for the screen reader.
    virtual void RegisterCustomClassBehavior(const QString& Before, const QString& After) = 0;
    virtual void RegisterClassAsMSAA(const QString& ClassName) = 0;
    virtual void AddComponentDataNeededEventHandler(const TComponentDataNeededEvent& Event) = 0;
    virtual void RemoveComponentDataNeededEventHandler(const TComponentDataNeededEvent& Event) = 0;
    // Returns at once; says nothing for an empty text.
    virtual void Speak(const QString& Text) = 0;
    virtual void RegisterDictionaryChange(const QString& Before, const QString& After) = 0;
    virtual void RegisterCustomKeyMapping(const QString& Key, const TKeyMapProcedure& Proc,
                                          const QString& ShortDescription, const QString& LongDescription) = 0;
};

// What the program has while no screen reader is served.
class TNullScreenReader : public TKW508ScreenReader {
public:
    void RegisterCustomClassBehavior(const QString&, const QString&) override {}
    void RegisterClassAsMSAA(const QString&) override {}
    void AddComponentDataNeededEventHandler(const TComponentDataNeededEvent&) override {}
    void RemoveComponentDataNeededEventHandler(const TComponentDataNeededEvent&) override {}
    void Speak(const QString&) override {}
    void RegisterDictionaryChange(const QString&, const QString&) override {}
    void RegisterCustomKeyMapping(const QString&, const TKeyMapProcedure&, const QString&, const QString&) override {}
};
