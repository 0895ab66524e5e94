/*
 * Checks how a screen reader is detected, from command line switches and from the names of running
 * processes. The deciding function gets its process list through a callback, so the cases can
 * supply any list without starting programs. A last test asks the real system about the test
 * program itself.
 */
#include "common/ScreenReader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(ScreenReader, SwitchesAndRunningProcessesDecide) {
    struct Case {
        QStringList arguments;
        QStringList processes;
        bool active;
    };
    // Switches and process names are matched without regard to case, and a forcing switch has to
    // match in full. A reader named by a switch counts only when a process of that name is
    // running.
    const Case cases[] = {
        {{}, {"bash", "Xorg"}, false},
        {{"-forcejaws"}, {}, true},
        {{"/FORCEJAWS"}, {}, true},
        {{"FORCEJAWS"}, {}, false},          // a switch needs its "-" or "/"
        {{"-FORCEJAWSX"}, {}, false},
        {{}, {"bash", "Orca"}, true},        // the desktop's screen reader
        {{}, {"JFW.EXE"}, true},
        {{"/SCREADER:nvda.exe"}, {"nvda.exe"}, true},
        {{"-screadernvda.exe"}, {"NVDA.exe"}, true}, // the ":" is optional
        {{"/SCREADER:nvda.exe"}, {"bash"}, false},
        {{"/SCREADER:  "}, {"  "}, false},  // a blank name looks for nothing
        {{"S=host", "/SCREADER:reader"}, {"reader"}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideScreenReaderActive(c.arguments, [&] { return c.processes; }), c.active)
            << c.arguments.join(' ').toStdString() << " / " << c.processes.join(' ').toStdString();
}

TEST(ScreenReader, TheForcingSwitchNeedsNoProcessList) {
    bool asked = false;
    EXPECT_TRUE(DecideScreenReaderActive({"-FORCEJAWS"}, [&] {
        asked = true;
        return QStringList();
    }));
    // A forcing switch settles the answer by itself, so the callback must not be called at all.
    EXPECT_FALSE(asked);
}

TEST(ScreenReader, ThisProcessIsAmongTheRunningOnes) {
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_TRUE(ProcessRunning(self));
    EXPECT_TRUE(ProcessRunning(self.toUpper()));
    EXPECT_FALSE(ProcessRunning("no-such-process-name.exe"));
}
