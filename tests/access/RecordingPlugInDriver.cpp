/*
 * Runs the recording plug-in from the test's side. The two share one process, so environment
 * variables carry the journal path and the answers, and the plug-in reads them at the time of a
 * call; a change therefore works on a copy already loaded. The constructor and destructor set and
 * clear these variables for the whole process, so only one object can be in use at a time.
 */
#include "RecordingPlugIn.h"

#include <QDir>
#include <QFile>
#include <dlfcn.h>
#include <stdexcept>

namespace {

// Unset, the first three mean yes and the last means that nothing raises.
const char* const Knobs[] = {"KWTEST_FINDJAWS", "KWTEST_ISRUNNING", "KWTEST_INITIALIZE", "KWTEST_THROW"};

QString BuiltPlugIn(TRecordingPlugIn::TVariant Variant) {
    switch (Variant) {
    case TRecordingPlugIn::WithoutConfigChangePending:
        return QStringLiteral(KWTEST_NOCONFIG_PLUGIN);
    case TRecordingPlugIn::WithoutFindJaws:
        return QStringLiteral(KWTEST_NOJAWS_PLUGIN);
    default:
        return QStringLiteral(KWTEST_PLUGIN);
    }
}

} // namespace

TRecordingPlugIn::TRecordingPlugIn() {
    qputenv("KWTEST_JOURNAL", QFile::encodeName(FDir.filePath(QStringLiteral("journal.txt"))));
    for (const char* knob : Knobs)
        qunsetenv(knob);
}

TRecordingPlugIn::~TRecordingPlugIn() {
    qunsetenv("KWTEST_JOURNAL");
    for (const char* knob : Knobs)
        qunsetenv(knob);
}

QString TRecordingPlugIn::Install(const QString& Folder, const QString& FileName, TVariant Variant) {
    const QString path = QDir(Folder).filePath(FileName);
    // QFile::copy does not overwrite, so an earlier copy has to go first.
    QFile::remove(path);
    if (!QFile::copy(BuiltPlugIn(Variant), path))
        throw std::runtime_error("cannot install the recording plug-in");
    // The build's umask must not decide whether the copy may be loaded.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    return path;
}

void TRecordingPlugIn::SetAnswer(const char* Knob, bool Value) {
    qputenv(Knob, Value ? "1" : "0");
}

void TRecordingPlugIn::RaiseFrom(const char* Export) {
    qputenv("KWTEST_THROW", Export);
}

QStringList TRecordingPlugIn::Journal() const {
    QFile file(FDir.filePath(QStringLiteral("journal.txt")));
    // A journal that nothing has been written to has no file yet and reads as empty.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QStringList TRecordingPlugIn::Calls(const QString& Export) const {
    QStringList calls;
    // The bracket keeps apart names that begin alike: Initialize matches the line "Initialize" but
    // not one that starts with "InitializeEx(".
    for (const QString& line : Journal())
        if (line == Export || line.startsWith(Export + u'('))
            calls.append(line);
    return calls;
}

void TRecordingPlugIn::ClearJournal() {
    QFile::remove(FDir.filePath(QStringLiteral("journal.txt")));
}

void TRecordingPlugIn::Fire(const QString& Path, KWHWND WindowHandle, int32_t DataRequest) {
    // Only the plug-in the program has loaded: the test must not load one of its own.
    void* handle = ::dlopen(QFile::encodeName(Path).constData(), RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD gives a handle only for a library already in the process and counts one more
    // use, which the dlclose below gives back.
    if (!handle)
        throw std::runtime_error("the recording plug-in is not loaded");
    using TFire = void (*)(KWHWND, int32_t);
    reinterpret_cast<TFire>(::dlsym(handle, "KWTest_Fire"))(WindowHandle, DataRequest);
    ::dlclose(handle);
}
