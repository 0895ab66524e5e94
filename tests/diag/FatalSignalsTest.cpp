#include "diag/ErrorTrace.h"
#include "diag/FatalSignals.h"
#include "diag/MapParser.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A real fault at an instruction of ours, without a null pointer the sanitizers would report.
[[gnu::noinline]] void TouchForbiddenPage() {
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
    asm volatile("" ::: "memory");
}

[[gnu::noinline]] void CrashTwoLevelsDown() {
    TouchForbiddenPage();
    asm volatile("" ::: "memory");
}

QString MethodAtMapAddress(const TMapParser& Map, uint32_t Address) {
    QString unit, method, line;
    Map.LookupInMap(Address, unit, method, line);
    return method;
}

TEST(FatalSignalsTest, ACrashingChildLeavesAMinimalReportAndDiesByItsSignal) {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("child_LOG.TXT"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StartFatalSignalReports(log);
        CrashTwoLevelsDown();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString report = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(report.contains(QLatin1String("Signal    : 11"))) << qPrintable(report);
    EXPECT_TRUE(report.contains(QStringLiteral("Process   : %1").arg(qint64(child)))) << qPrintable(report);
    // The fault's instruction and its two callers of ours, as map addresses.
    const TMapParser map;
    QStringList methods;
    const QRegularExpression mapAddress(QStringLiteral("^\\[([0-9A-F]{8})\\]\\r$"), QRegularExpression::MultilineOption);
    for (auto match = mapAddress.globalMatch(report); match.hasNext();)
        methods += MethodAtMapAddress(map, match.next().captured(1).toUInt(nullptr, 16));
    ASSERT_GE(methods.size(), 3) << qPrintable(report);
    EXPECT_TRUE(methods[0].contains(QLatin1String("TouchForbiddenPage"))) << qPrintable(methods.join(u'\n'));
    EXPECT_TRUE(methods[1].contains(QLatin1String("CrashTwoLevelsDown"))) << qPrintable(methods.join(u'\n'));
}

TEST(FatalSignalsTest, TheWalkEndsAtABrokenChainAndAfterAHundredFrames) {
    // Frames as the walk sees them: saved frame pointer, then return address.
    const uintptr_t code = reinterpret_cast<uintptr_t>(&CrashTwoLevelsDown) + 1;
    StartFatalSignalReports(QStringLiteral("/dev/null"));
    std::vector<uintptr_t> stack(2 * 150 + 2);
    const auto frameAt = [&stack](size_t i) { return reinterpret_cast<uintptr_t>(&stack[2 * i]); };
    for (size_t i = 0; i < 150; ++i) {
        stack[2 * i] = frameAt(i + 1);
        stack[2 * i + 1] = code;
    }
    const uintptr_t end = frameAt(151);
    uintptr_t out[101];
    EXPECT_EQ(WalkFramePointers(code, frameAt(0), end, out), 101) << "the IP and 100 frames";
    EXPECT_EQ(out[1], code - 1);

    stack[2 * 3] = frameAt(3); // a frame pointing to itself is not followed
    EXPECT_EQ(WalkFramePointers(0, frameAt(0), end, out), 3);
    stack[2 * 3] = frameAt(4);
    stack[2 * 5] = 0x10; // a frame pointer below the first frame, not into the stack
    EXPECT_EQ(WalkFramePointers(0, frameAt(0), end, out), 6);
    stack[2 * 5] = frameAt(6);
    stack[2 * 2 + 1] = 0x1234; // a return address outside any code
    EXPECT_EQ(WalkFramePointers(0, frameAt(0), end, out), 2);
    StopFatalSignalReports();
}

} // namespace
