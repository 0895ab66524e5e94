/*
 * The tests throw from routines whose positions are known and check that the stack recorded for
 * the exception leads back to them. Caught turns a throw into an exception_ptr, ExceptionStackOf
 * finds the stack that belongs to it, and TraceLines translates the addresses with the help of the
 * map file. SetUp starts the monitoring before each test, so a start while it is already running
 * has to be harmless. One test moves the map file away for a moment, so another process using the
 * same map at that time would not find it.
 */
#include "diag/ErrorTrace.h"
#include "diag/ExceptionHook.h"
#include "diag/MapParser.h"
#include "platform/Exception.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <barrier>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// Indexed by level, 1 to 3. A routine fills its entry as it runs, so the values can be read only
// after the throw.
int gCallLines[4];

// Each call is on the line its routine records, and something follows it, so no call becomes a
// jump that leaves no frame.
[[gnu::noinline]] void ThrowingLevel3() {
    gCallLines[3] = __LINE__; throw std::runtime_error("three levels down");
}
[[gnu::noinline]] void CallingLevel2() {
    // The line is stored before the call because the call leaves by exception and nothing after it
    // runs. The empty asm emits no instruction, but the compiler has to keep it, so the call is
    // not the last thing in the routine.
    gCallLines[2] = __LINE__; ThrowingLevel3(); asm volatile("" ::: "memory");
}
[[gnu::noinline]] void CallingLevel1() {
    gCallLines[1] = __LINE__; CallingLevel2(); asm volatile("" ::: "memory");
}

// An operator can be overloaded only if an operand has a class or enum type; this empty one exists
// to allow a routine with a caret in its name.
struct V {};
[[gnu::noinline]] V operator^(V, V) {
    throw std::logic_error("xor");
}

class ExceptionHookTest : public ::testing::Test {
protected:
    void SetUp() override { StartExceptionStackMonitoring(); }

    // Runs the action and returns its exception, or null if it threw nothing. The pointer keeps
    // the exception alive after the handler ends, so its stack can still be looked up.
    static std::exception_ptr Caught(const std::function<void()>& Action) {
        try {
            Action();
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }
    // A missing map is reported as a failure but does not stop the helper, and an exception
    // without a stack gives an empty list. Callers therefore check the size before they index.
    static QStringList Trace(std::exception_ptr E) {
        const TMapParser map;
        EXPECT_TRUE(map.MapLoaded()) << qPrintable(map.FileName());
        const TExceptionStackPtr stack = ExceptionStackOf(E);
        return stack ? TraceLines(*stack, &map) : QStringList();
    }
    static QString Expected(const char* Routine, int Line) {
        return QStringLiteral("%1 (Line %2, \"ExceptionHookTest\")").arg(QLatin1String(Routine)).arg(Line);
    }
    // Gives the routine that holds a run-time address. The map counts addresses in its own way, so
    // the address is converted first; if that fails the result stays empty.
    static QString MethodAt(uintptr_t Address) {
        const TMapParser map;
        QString unit, method, line;
        uint32_t mapAddress = 0;
        if (ToMapAddress(Address, mapAddress))
            map.LookupInMap(mapAddress, unit, method, line);
        return method;
    }
};

TEST_F(ExceptionHookTest, ThrowBelowAClickedButtonNamesItsCallers) {
    std::exception_ptr caught;
    QPushButton button;
    // The exception is caught inside the slot, because Qt does not support exceptions that pass
    // through its event handling.
    QObject::connect(&button, &QPushButton::clicked, [&caught] { caught = Caught(&CallingLevel1); });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_TRUE(caught);
    const QStringList trace = Trace(caught);
    ASSERT_GE(trace.size(), 3) << qPrintable(trace.join(QLatin1Char('\n')));
    EXPECT_TRUE(trace[0].endsWith(Expected("::ThrowingLevel3()", gCallLines[3]))) << qPrintable(trace[0]);
    EXPECT_TRUE(trace[1].endsWith(Expected("::CallingLevel2()", gCallLines[2]))) << qPrintable(trace[1]);
    EXPECT_TRUE(trace[2].endsWith(Expected("::CallingLevel1()", gCallLines[1]))) << qPrintable(trace[2]);
    // Qt's frames between the click and the handler are no unit of ours: none is listed.
    EXPECT_GT(static_cast<int>(ExceptionStackOf(caught)->size()), trace.size() + 5);
    for (const QString& line : trace)
        EXPECT_FALSE(line.contains(QLatin1String("QAbstractButton"))) << qPrintable(line);
}

TEST_F(ExceptionHookTest, ThrowsInsideTheStandardLibraryAreRecorded) {
    // "x" holds no number, so stoi throws from within the library. The lambda belongs to the test
    // body, so its full name contains the test's name.
    const std::exception_ptr caught = Caught([] { (void)std::stoi("x"); });
    const TExceptionStackPtr stack = ExceptionStackOf(caught);
    ASSERT_TRUE(stack);
    ASSERT_FALSE(stack->empty());
    // The throw point lies in the library, so the first line of the trace is this test's call.
    const QStringList trace = Trace(caught);
    ASSERT_FALSE(trace.isEmpty());
    EXPECT_TRUE(trace[0].contains(QLatin1String("ThrowsInsideTheStandardLibraryAreRecorded"))) << qPrintable(trace[0]);
}

TEST_F(ExceptionHookTest, RoutineNamesWithCaretsStayWhole) {
    const QStringList trace = Trace(Caught([] { (void)(V{} ^ V{}); }));
    ASSERT_FALSE(trace.isEmpty());
    // The trace writes the caret of operator^ as U+02C6. The expected text runs on to the end of
    // the parameter list, so a name cut at the caret would fail.
    EXPECT_TRUE(trace[0].contains(QString::fromUtf8("::operator\u02C6((anonymous namespace)::V, (anonymous namespace)::V)")))
        << qPrintable(trace[0]);
}

TEST_F(ExceptionHookTest, RethrowKeepsTheFirstStack) {
    std::exception_ptr first = Caught(&CallingLevel1);
    const std::exception_ptr again = Caught([first] {
        try {
            std::rethrow_exception(first);
        } catch (...) {
            (void)Caught([] { throw std::runtime_error("meanwhile"); });
            throw;
        }
    });
    // The pointers are compared, so both must share one stack object. Two nulls would be equal as
    // well, which the check of the trace below rules out.
    EXPECT_EQ(ExceptionStackOf(again), ExceptionStackOf(first));
    EXPECT_TRUE(Trace(again).value(0).contains(QLatin1String("ThrowingLevel3")));
}

TEST_F(ExceptionHookTest, TwoThreadsThrowingAtOnceKeepTheirStacks) {
    constexpr int kRounds = 200;
    std::barrier start(2);
    const auto thrower = [&start](void (*Throw)(), QStringList& FirstLines) {
        // Neither thread enters its loop before the other is ready, so that their throws overlap.
        start.arrive_and_wait();
        for (int i = 0; i < kRounds; ++i) {
            const std::exception_ptr caught = Caught(Throw);
            // The front of the stack is the innermost recorded frame. Each thread appends to a
            // list of its own, and the lists are read only after both joins, so they need no lock.
            FirstLines += QString::number(ExceptionStackOf(caught)->front());
        }
    };
    QStringList ownLines, operatorLines;
    std::thread a(thrower, &CallingLevel1, std::ref(ownLines));
    std::thread b(thrower, [] { (void)(V{} ^ V{}); }, std::ref(operatorLines));
    a.join();
    b.join();
    // A thread throws from the same instruction in all 200 rounds, so its addresses collapse into
    // one. A stack mixed up with the other thread's would leave a second entry.
    ownLines.removeDuplicates();
    operatorLines.removeDuplicates();
    // Every exception of a thread kept the throw point of that thread's routine, and only it.
    ASSERT_EQ(ownLines.size(), 1);
    ASSERT_EQ(operatorLines.size(), 1);
    EXPECT_TRUE(MethodAt(ownLines[0].toULongLong()).contains(QLatin1String("::ThrowingLevel3()")));
    EXPECT_TRUE(MethodAt(operatorLines[0].toULongLong()).contains(QString::fromUtf8("::operator\u02C6(")));
}

TEST_F(ExceptionHookTest, StartsOnceAndOnlyFromTheMainThread) {
    StartExceptionStackMonitoring();
    EXPECT_TRUE(ExceptionStackMonitoring());
    // SetUp and the line above both asked for a start, yet this single stop ends the monitoring:
    // starts are not counted.
    StopExceptionStackMonitoring();
    QString message;
    std::thread other([&message] {
        // The exception has to be caught within the thread; one that escaped would end the program
        // through std::terminate.
        try {
            StartExceptionStackMonitoring();
        } catch (const Exception& e) {
            message = e.Message();
        }
    });
    other.join();
    EXPECT_EQ(message, QLatin1String("Exception stack monitoring needs to be started from the main thread"));
    EXPECT_FALSE(ExceptionStackMonitoring());
    StartExceptionStackMonitoring();
    EXPECT_TRUE(ExceptionStackMonitoring());
}

TEST_F(ExceptionHookTest, MapIsReadBesideTheExecutableOnly) {
    const QString besideExecutable = TMapParser::DefaultFileName();
    const QString aside = besideExecutable + QStringLiteral(".aside");
    // With the map renamed, a copy under its usual name is placed in the current directory. A
    // parser that also searched there would load it.
    ASSERT_TRUE(QFile::rename(besideExecutable, aside));
    QTemporaryDir current;
    ASSERT_TRUE(QFile::copy(aside, current.filePath(QFileInfo(besideExecutable).fileName())));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(current.path());
    const TMapParser map;
    // The directory and the map are put back before the result is checked, so a failed check
    // cannot spoil the tests that follow.
    QDir::setCurrent(previous);
    ASSERT_TRUE(QFile::rename(aside, besideExecutable));
    EXPECT_FALSE(map.MapLoaded());
    const TExceptionStackPtr stack = ExceptionStackOf(Caught(&CallingLevel1));
    ASSERT_TRUE(stack);
    const QStringList trace = TraceLines(*stack, &map);
    // Without a map no frame can be filtered by unit, so each one is listed as a bare address, up
    // to a limit of 50 lines.
    ASSERT_EQ(trace.size(), static_cast<int>(qMin<size_t>(stack->size(), 50)));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\[[0-9A-F]{8}\\]$")).match(trace[0]).hasMatch()) << qPrintable(trace[0]);
}

} // namespace
