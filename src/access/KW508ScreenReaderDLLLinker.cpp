/*
 * Looks for a usable screen-reader plug-in, binds its exported functions and wraps each call into
 * it so that exceptions stay inside. One shared state holds the path found, the library handle,
 * the bound entry points and the progress of the start. The normal order is search, SRCheckJaws,
 * IsScreenReaderRunning without unloading, SRInitialize, then the speech and data calls, and
 * SRShutDown at the end. Unloading empties the entry points, so a later call finds a null pointer
 * and does nothing.
 */
#include "KW508ScreenReaderDLLLinker.h"

#include "ScreenReaderExceptions.h"
#include "ScreenReaderPlugInFiles.h"
#include "ScriptListSettings.h"

#include "common/VersionHelpers.h"
#include "platform/Exception.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>

namespace {

// A pointer stays null when the plug-in lacks that export, so callers test it before the call.
struct TEntryPoints {
    KWInitializeProc Initialize = nullptr;
    KWInitializeExProc InitializeEx = nullptr;
    KWShutDownProc ShutDown = nullptr;
    KWRegisterCustomBehaviorProc RegisterCustomBehavior = nullptr;
    KWSpeakTextProc SpeakText = nullptr;
    KWIsRunningProc IsRunning = nullptr;
    KWComponentDataProc ComponentData = nullptr;
    KWConfigChangePendingProc ConfigChangePending = nullptr;
    KWFindJawsProc FindJaws = nullptr;
};

struct TLinkerState {
    QString DLLPath;
    void* Handle = nullptr;
    // Bound only from the plug-in loaded now: every unload forgets them.
    TEntryPoints Entry;
    // True until the first search, and again after ResetScreenReaderLinker.
    bool SearchPending = true;
    // Set by each fresh load and cleared by SRInitialize or SRShutDown; while it is false,
    // SRInitialize answers with InitializeResult.
    bool InitializePending = false;
    bool InitializeResult = false;
};

TLinkerState& State() {
    static TLinkerState state;
    return state;
}

template <class Proc>
void Bind(void* Handle, const char* Name, Proc& Entry) {
    Entry = reinterpret_cast<Proc>(::dlsym(Handle, Name));
}

TEntryPoints BindEntryPoints(void* Handle) {
    TEntryPoints e;
    Bind(Handle, "Initialize", e.Initialize);
    Bind(Handle, "InitializeEx", e.InitializeEx);
    Bind(Handle, "ShutDown", e.ShutDown);
    Bind(Handle, "RegisterCustomBehavior", e.RegisterCustomBehavior);
    Bind(Handle, "SpeakText", e.SpeakText);
    Bind(Handle, "IsRunning", e.IsRunning);
    Bind(Handle, "ComponentData", e.ComponentData);
    Bind(Handle, "ConfigChangePending", e.ConfigChangePending);
    Bind(Handle, "FindJaws", e.FindJaws);
    return e;
}

bool CheckScreenReaderExports(const TEntryPoints& e) {
    // Either start function is enough here; RunInitialize picks the one that fits the settings.
    return (e.Initialize || e.InitializeEx) && e.ShutDown && e.RegisterCustomBehavior && e.SpeakText && e.IsRunning
           && e.ComponentData && e.ConfigChangePending;
}

bool TryScreenReaderDLL(const QString& Path) {
    void* handle = LoadTrustedPlugIn(Path);
    if (!handle)
        return false;
    // The entry points go into a temporary, so trying a candidate leaves the shared state
    // untouched.
    const bool passes = CheckScreenReaderExports(BindEntryPoints(handle));
    UnloadPlugIn(handle);
    if (!passes)
        qCWarning(lcScreenReaderPlugIn).noquote()
            << "Screen-reader plug-in" << Path << "skipped: it lacks functions the program calls";
    return passes;
}

void UnloadScreenReaderDLL() {
    // The handle and the entry points go together, because the pointers lead into code that leaves
    // memory with the library.
    UnloadPlugIn(std::exchange(State().Handle, nullptr));
    State().Entry = {};
}

// The pointer borrows Text's buffer and holds only while Text lives unchanged. A null text becomes
// an empty string here.
const KWCHAR* Utf16(const QString& Text) {
    return Text.isNull() ? u"" : reinterpret_cast<const KWCHAR*>(Text.utf16());
}

// Keeps null and empty apart: a null text gives a null pointer, an empty one a pointer to an empty
// string.
const KWCHAR* Utf16OrNull(const QString& Text) {
    return Text.isNull() ? nullptr : Utf16(Text);
}

// A call that may be answered by the plug-in at any time.
template <class Call>
bool CallPlugIn(Call&& Run) noexcept {
    // The function is noexcept, so an exception that got past this block would end the process.
    try {
        Run();
        return true;
    } catch (...) {
        HandleSRException(std::current_exception());
        return false;
    }
}

// Starting, stopping and asking the plug-in: a failure is reported under the routine's name.
template <class Call>
bool RunPlugInRoutine(const char* Routine, Call&& Run) noexcept {
    try {
        Run();
        return true;
    } catch (...) {
        // The original message is wrapped in a new exception that names the routine, so the report
        // shows which step failed.
        const QString text = QStringLiteral("The following error occured when trying to run %1 from the Jaws "
                                            "framework. Error: %2")
                                 .arg(QLatin1String(Routine), ExceptionMessage(std::current_exception()));
        HandToApplication(std::make_exception_ptr(Exception(text)));
        return false;
    }
}

bool RunInitialize(KWScreenReaderCallback Callback) {
    const TEntryPoints& e = State().Entry;
    const QString exePath = QCoreApplication::applicationFilePath();
    const QString folder = FindScriptListFolder(State().DLLPath);
    // Stays unset when there is no script list folder or its file does not open; the plug-in is
    // then started through plain Initialize.
    std::optional<TScriptListFlags> flags;
    if (!folder.isEmpty()) {
        QFile settings(QDir(folder).filePath(ScriptListFileName));
        // The program is looked up by its file name up to the first dot, so halvo.bin would be
        // looked up as halvo.
        if (settings.open(QIODevice::ReadOnly))
            flags = ScriptListFlags(QString::fromUtf8(settings.readAll()),
                                    QFileInfo(exePath).fileName().section(u'.', 0, 0),
                                    FileVersionValue(exePath, QStringLiteral("FileVersion")));
    }
    // Remains false when the call raises or the needed entry point is missing, so both count as
    // not started.
    bool result = false;
    RunPlugInRoutine("SRInitialize", [&] {
        // With flags only InitializeEx is tried; there is no falling back to Initialize.
        if (flags)
            result =
                e.InitializeEx && e.InitializeEx(Callback, flags->FirstFlag, flags->SecondFlag, Utf16(exePath)) != 0;
        else
            result = e.Initialize && e.Initialize(Callback) != 0;
    });
    return result;
}

} // namespace

QStringList ScreenReaderSearchFolders() {
    QStringList folders{QCoreApplication::applicationDirPath()};
    const QString shared = RegRead(TRegRoot::HKEY_LOCAL_MACHINE, SharedFilesKey, SharedFilesValue);
    // An empty setting is passed over silently, while a relative path is skipped with a warning.
    if (QDir::isAbsolutePath(shared))
        folders.append(shared);
    else if (!shared.isEmpty())
        qCWarning(lcScreenReaderPlugIn).noquote()
            << "The shared folder" << shared
            << "is not searched for a screen-reader plug-in: it is not an absolute path";
    return folders;
}

QString SearchScreenReaderFolders(const QStringList& Folders) {
    for (const QString& folder : Folders)
        for (const QString& path : ScreenReaderCandidates(folder))
            if (TryScreenReaderDLL(path))
                return path;
    return {};
}

void FindScreenReaderDLL() {
    // The flag drops before the search runs, so a search that finds nothing is not repeated
    // either.
    if (!std::exchange(State().SearchPending, false))
        return;
    State().DLLPath = SearchScreenReaderFolders(ScreenReaderSearchFolders());
    if (!State().DLLPath.isEmpty())
        qCInfo(lcScreenReaderPlugIn).noquote() << "Screen-reader plug-in:" << State().DLLPath;
}

bool ScreenReaderDLLFound() {
    FindScreenReaderDLL();
    return !State().DLLPath.trimmed().isEmpty();
}

QString ScreenReaderDLLPath() {
    return State().DLLPath;
}

bool ScreenReaderDLLLoaded() {
    return State().Handle != nullptr;
}

void LoadScreenReaderDLL() {
    if (State().Handle || State().DLLPath.isEmpty())
        return;
    State().Handle = LoadTrustedPlugIn(State().DLLPath);
    if (State().Handle) {
        State().Entry = BindEntryPoints(State().Handle);
        // Every fresh load needs its own start, so the next SRInitialize really calls the plug-in.
        State().InitializePending = true;
    }
}

bool SRCheckJaws() {
    // This does not search: without an earlier FindScreenReaderDLL the path is empty, nothing
    // loads and the answer is false.
    LoadScreenReaderDLL();
    bool confirmed = false;
    if (State().Handle)
        RunPlugInRoutine("SRCheckJaws", [&] { confirmed = !State().Entry.FindJaws || State().Entry.FindJaws() != 0; });
    // Unloads without calling ShutDown, so this check belongs before SRInitialize, not after it.
    UnloadScreenReaderDLL();
    return confirmed;
}

bool IsScreenReaderRunning(bool UnloadAfter) {
    FindScreenReaderDLL();
    int high = 0;
    int low = 0;
    SplitVersion(QStringLiteral("1.10"), high, low);
    LoadScreenReaderDLL();
    bool running = false;
    // One test covers both a plug-in that did not load and an unbound function, since the entry
    // points are empty while nothing is loaded.
    if (const KWIsRunningProc isRunning = State().Entry.IsRunning)
        RunPlugInRoutine("IsScreenReaderRunning", [&] { running = isRunning(high, low) != 0; });
    if (UnloadAfter || !running)
        UnloadScreenReaderDLL();
    return running;
}

bool SRInitialize(KWScreenReaderCallback Callback) {
    // After the first attempt the kept answer is returned and Callback is ignored, until another
    // load sets the flag again.
    if (!State().InitializePending)
        return State().InitializeResult;
    const bool result = RunInitialize(Callback);
    State().InitializeResult = result;
    State().InitializePending = false;
    if (!result)
        SRShutDown();
    return result;
}

void SRShutDown() {
    if (!State().Handle)
        return;
    // ShutDown must run while the library is still loaded; the unload follows even when it raises.
    if (const KWShutDownProc shutDown = State().Entry.ShutDown)
        RunPlugInRoutine("SRShutDown", [&] { shutDown(); });
    UnloadScreenReaderDLL();
    State().InitializePending = false;
    State().InitializeResult = false;
}

void ResetScreenReaderLinker() {
    // Shutting down comes first, while the handle is still there; then the path and the flag are
    // reset so the next search starts afresh.
    SRShutDown();
    State().DLLPath.clear();
    State().SearchPending = true;
}

bool SRRegisterCustomBehavior(int BehaviorType, const QString& Before, const std::optional<QString>& After) {
    const KWRegisterCustomBehaviorProc registerBehavior = State().Entry.RegisterCustomBehavior;
    // A missing After is sent as a null pointer, whereas an After that is present but empty is
    // sent as an empty string.
    return !registerBehavior
           || CallPlugIn([&] { registerBehavior(BehaviorType, Utf16(Before), After ? Utf16(*After) : nullptr); });
}

bool SpeakTextBound() {
    return State().Entry.SpeakText != nullptr;
}

bool SRSpeakText(const QString& Text) {
    const KWSpeakTextProc speakText = State().Entry.SpeakText;
    return !speakText || CallPlugIn([&] { speakText(Utf16(Text)); });
}

bool SRComponentData(KWHWND WindowHandle, const TComponentDataAnswer& Answer) {
    const KWComponentDataProc componentData = State().Entry.ComponentData;
    return !componentData || CallPlugIn([&] {
        // The pointers borrow the strings in Answer, which outlive the call because Answer is held
        // by reference throughout.
        componentData(WindowHandle, Answer.DataStatus, Utf16OrNull(Answer.Caption), Utf16OrNull(Answer.Value),
                      Utf16OrNull(Answer.Data), Utf16OrNull(Answer.ControlType), Utf16OrNull(Answer.State),
                      Utf16OrNull(Answer.Instructions), Utf16OrNull(Answer.ItemInstructions));
    });
}

bool ComponentPushBound() {
    return State().Entry.ComponentData && State().Entry.ConfigChangePending;
}

bool SRConfigChangePending() {
    const KWConfigChangePendingProc configChangePending = State().Entry.ConfigChangePending;
    // An unbound function leaves this false; ComponentPushBound is the separate test for that
    // case.
    bool pending = false;
    // A plug-in that raised is in no state to take a push.
    if (configChangePending && !CallPlugIn([&] { pending = configChangePending() != 0; }))
        return true;
    return pending;
}
