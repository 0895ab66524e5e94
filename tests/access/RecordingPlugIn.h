#pragma once

#include "access/KW508ScreenReaderPlugIn.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The recording plug-in as the tests use it: copies of it installed in folders, its answers set,
// its journal read and its callback fired. While one lives, every copy writes to its journal.
class TRecordingPlugIn {
public:
    enum TVariant { Complete, WithoutConfigChangePending, WithoutFindJaws };

    // A fresh journal; the plug-in answers yes to everything.
    TRecordingPlugIn();
    ~TRecordingPlugIn();
    TRecordingPlugIn(const TRecordingPlugIn&) = delete;
    TRecordingPlugIn& operator=(const TRecordingPlugIn&) = delete;

    // A copy in Folder that only its owner may write; its path.
    static QString Install(const QString& Folder, const QString& FileName = QStringLiteral("kwtest.SR3"),
                           TVariant Variant = Complete);

    // What FindJaws, IsRunning and Initialize answer.
    void SetFindJaws(bool Value) { SetAnswer("KWTEST_FINDJAWS", Value); }
    void SetIsRunning(bool Value) { SetAnswer("KWTEST_ISRUNNING", Value); }
    void SetInitialize(bool Value) { SetAnswer("KWTEST_INITIALIZE", Value); }
    // The export that raises.
    void RaiseFrom(const char* Export);

    QStringList Journal() const;
    // The journal lines of one export.
    QStringList Calls(const QString& Export) const;
    void ClearJournal();

    // The plug-in loaded from Path calls the program back.
    static void Fire(const QString& Path, KWHWND WindowHandle, int32_t DataRequest);

private:
    static void SetAnswer(const char* Knob, bool Value);

    QTemporaryDir FDir;
};
