#pragma once

// The window messages pages and dialogs send to the main window.
constexpr int UM_QVSELECT = 0x2AA2;             // a patient was added to the group
constexpr int UM_QVSELECTPATIENT = 0x2AA7;      // run the group note page's patient selection
constexpr int UM_QVDEBUG = 0x2AAB;              // WParam 1 shows the encounter editor's log, else hides it
constexpr int UM_QVMENU = 0x2AAD;               // the page's menu changed: merge it again
constexpr int UM_QVNOTES_CREATED = 0x2AB6;      // the group note page's NotesCreated was set
constexpr int UM_QVENCOUNTERS_CREATED = 0x2AB8; // the group note page's EncountersCreated was set
constexpr int UM_SHOWPAGE = 0x2814;             // display the current page again
