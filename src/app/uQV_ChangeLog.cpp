/*
 * Builds the change log as a list of text lines, keeps it, and shows it in the report box.
 */
#include "uQV_ChangeLog.h"

#include "fRptBox.h"

#include "platform/VersionResource.h"

namespace {

// Lines 3 and 7 to 12 are the log's original text, its blanks and its spelling kept.
QStringList ChangeLogLines() {
    // The first line contains the version read from the executable at run time, so the list is put
    // together by a function. The line about populating the group encounter is two adjacent
    // literals that the compiler joins into one entry; a comma between them would split it.
    return {
        QStringLiteral("Quorvel ") + ExecutableFileVersion() + QStringLiteral(" for group encounters"),
        QStringLiteral("Built from the Quorvel sources"),
        QStringLiteral(" Encounter dialog was updated to match ZAMR with one exception: "),
        QStringLiteral("Vitals tab reuses the vitals entry of the earlier single-patient version."),
        QString(),
        QStringLiteral("User interface changes compared with the earlier version:"),
        QStringLiteral("  - Selection of the patient requires double click (was one click)"),
        QStringLiteral("  - \"Check Encounter\" option added to the menu."),
        QStringLiteral("    If checked the group encounte should be populated before closing patient selection "
                       "screen "),
        QStringLiteral("    (No checking is performed by default)"),
        QStringLiteral("  - Order of the buttons on toolbar was changed"),
        QStringLiteral("  - Confirmation of application closing added"),
    };
}

} // namespace

const QStringList& ChangeLog() {
    // Initialised on the first call only, so the returned reference stays valid for later callers.
    static const QStringList lines = ChangeLogLines();
    return lines;
}

void ShowChangeLog() {
    ReportBox(ChangeLog(), QStringLiteral("Change Log"), false, true);
}
