// The screen-reader plug-in of the tests. It writes every call it receives, with its arguments,
// as one line to the journal file named by KWTEST_JOURNAL (null texts as NULL, others quoted),
// also when it is loaded and unloaded; answers as the KWTEST_* variables say; raises from the
// export KWTEST_THROW names, as a faulty plug-in might; and calls the program back when the test
// asks through KWTest_Fire. Built without Qt and without unique symbols, so that unloading it
// really unloads it.
#include "access/KW508ScreenReaderPlugIn.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#define KWTEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

KWScreenReaderCallback gCallback = nullptr;

void AppendUtf8(std::string& Out, char32_t C) {
    if (C < 0x80) {
        Out += static_cast<char>(C);
    } else if (C < 0x800) {
        Out += static_cast<char>(0xC0 | (C >> 6));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
        Out += static_cast<char>(0xE0 | (C >> 12));
        Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (C >> 18));
        Out += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    }
}

std::string Quoted(const KWCHAR* Utf16) {
    if (!Utf16)
        return "NULL";
    std::string out = "\"";
    for (const KWCHAR* p = Utf16; *p; ++p) {
        char32_t c = *p;
        if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (*++p - 0xDC00);
        AppendUtf8(out, c);
    }
    return out + "\"";
}

void Journal(const std::string& Line) {
    const char* path = std::getenv("KWTEST_JOURNAL");
    if (!path)
        return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fputs((Line + "\n").c_str(), file);
        std::fclose(file);
    }
}

KWBOOL Answer(const char* Knob) {
    const char* value = std::getenv(Knob);
    return !value || std::strcmp(value, "0") != 0;
}

void RaiseIfAsked(const char* Export) {
    const char* named = std::getenv("KWTEST_THROW");
    if (named && std::strcmp(named, Export) == 0)
        throw std::runtime_error(std::string(Export) + " failed");
}

__attribute__((constructor)) void Loaded() {
    Journal("load");
}

__attribute__((destructor)) void Unloaded() {
    Journal("unload");
}

} // namespace

KWTEST_EXPORT KWBOOL Initialize(KWScreenReaderCallback CallBack) {
    Journal("Initialize");
    RaiseIfAsked("Initialize");
    gCallback = CallBack;
    return Answer("KWTEST_INITIALIZE");
}

KWTEST_EXPORT KWBOOL InitializeEx(KWScreenReaderCallback CallBack, KWBOOL FirstFlag, KWBOOL SecondFlag,
                                  const KWCHAR* ExePath) {
    Journal("InitializeEx(" + std::to_string(FirstFlag) + "," + std::to_string(SecondFlag) + "," + Quoted(ExePath)
            + ")");
    gCallback = CallBack;
    return Answer("KWTEST_INITIALIZE");
}

KWTEST_EXPORT void ShutDown(void) {
    Journal("ShutDown");
    gCallback = nullptr;
}

KWTEST_EXPORT void RegisterCustomBehavior(int32_t BehaviorType, const KWCHAR* Before, const KWCHAR* After) {
    Journal("RegisterCustomBehavior(" + std::to_string(BehaviorType) + "," + Quoted(Before) + "," + Quoted(After)
            + ")");
}

KWTEST_EXPORT void SpeakText(const KWCHAR* Text) {
    Journal("SpeakText(" + Quoted(Text) + ")");
    RaiseIfAsked("SpeakText");
}

KWTEST_EXPORT KWBOOL IsRunning(int32_t HighVersion, int32_t LowVersion) {
    Journal("IsRunning(" + std::to_string(HighVersion) + "," + std::to_string(LowVersion) + ")");
    return Answer("KWTEST_ISRUNNING");
}

KWTEST_EXPORT void ComponentData(KWHWND WindowHandle, int32_t DataStatus, const KWCHAR* Caption, const KWCHAR* Value,
                                 const KWCHAR* Data, const KWCHAR* ControlType, const KWCHAR* State,
                                 const KWCHAR* Instructions, const KWCHAR* ItemInstructions) {
    Journal("ComponentData(" + std::to_string(WindowHandle) + "," + std::to_string(DataStatus) + "," + Quoted(Caption)
            + "," + Quoted(Value) + "," + Quoted(Data) + "," + Quoted(ControlType) + "," + Quoted(State) + ","
            + Quoted(Instructions) + "," + Quoted(ItemInstructions) + ")");
}

#ifndef KWTEST_OMIT_CONFIGCHANGEPENDING
KWTEST_EXPORT uint8_t ConfigChangePending(void) {
    Journal("ConfigChangePending");
    return 0;
}
#endif

#ifndef KWTEST_OMIT_FINDJAWS
KWTEST_EXPORT KWBOOL FindJaws(void) {
    Journal("FindJaws");
    return Answer("KWTEST_FINDJAWS");
}
#endif

// The test's hand on the screen reader: a request as the reader sends one while the program
// processes its messages.
KWTEST_EXPORT void KWTest_Fire(KWHWND WindowHandle, int32_t DataRequest) {
    if (gCallback)
        gCallback(WindowHandle, DataRequest);
}
