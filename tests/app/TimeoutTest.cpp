/*
 * Checks the inactivity timer and its count-down window on a fake clock, so idle minutes pass
 * without waiting. A test starts the timer with an action and an optional condition, then advances
 * the clock. When the idle time is up, a condition that returns true closes at once; without one,
 * or when it returns false, the window opens and a prepared answer runs while it is up. That
 * answer decides whether the action runs or a new idle time begins. The timer and
 * InactivityTimedOut outlive a single test, so the fixture resets both.
 */
#include "ModalAnswers.h"
#include "controls/BaseFormFixtures.h"

#include "app/fQV_Timeout.h"
#include "app/uInit.h"

#include "access/KW508AccessibilityRouter.h"
#include "data/uCore.h"
#include "platform/Application.h"
#include "platform/Exception.h"

#include "support/FakeTimerClock.h"
#include "support/QtPrinters.h"
#include "support/TempSettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

namespace {

using TTimeoutWindowAnswers = TModalWindowAnswers<TfrmTimeout>;
using TAnswer = TTimeoutWindowAnswers::TAnswer;

void ClickDontClose(TfrmTimeout& Window) {
    QTest::mouseClick(Window.cmdContinue, Qt::LeftButton);
}

void PressEsc(TfrmTimeout& Window) {
    QTest::keyClick(Window.cmdContinue, Qt::Key_Escape);
}

void PressEnter(TfrmTimeout& Window) {
    QTest::keyClick(Window.cmdContinue, Qt::Key_Return);
}

void ClickCloseApplication(TfrmTimeout& Window) {
    QTest::mouseClick(Window.btnClose, Qt::LeftButton);
}

void SendWheel(QWidget* Target, QPoint AngleDelta) {
    QWheelEvent wheel(QPointF(5, 5), Target->mapToGlobal(QPointF(5, 5)), QPoint(), AngleDelta, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers the event before it returns, so the input has already been handled when
    // the clock next moves.
    QCoreApplication::sendEvent(Target, &wheel);
}

void SendMouseMove(QWidget* Target) {
    QMouseEvent move(QEvent::MouseMove, QPointF(7, 7), Target->mapToGlobal(QPointF(7, 7)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Target, &move);
}

// The program's time-out on the fake clock, the base form module started as the program starts
// it, with no screen-reader plug-in and no signed-on user (so the count is the server's default 10).
class TimeoutTest : public BaseFormTest {
protected:
    void SetUp() override {
        ASSERT_EQ(User, nullptr);
        InactivityTimedOut = false;
        host.show();
    }
    void TearDown() override {
        // The callbacks count into this fixture's closes, so the timer has to stop before the
        // fixture is destroyed.
        StopInactivityTimer();
        InactivityTimedOut = false;
    }

    // The timer started so that the program closes without asking, counting the closes.
    void StartClosingWithoutAsking() {
        StartInactivityTimer([this] { ++closes; }, [] { return true; });
    }
    // As the main window starts it: no condition, so the count-down window asks.
    void StartAsking() {
        StartInactivityTimer([this] { ++closes; }, nullptr);
    }

    // The window's count runs out: it closes 14 seconds after it appeared.
    TAnswer CountToTheEnd() {
        // Ten stands for the first 5 seconds, when 9 appears, and the nine steps from 9 down to 0
        // take one second each: 5 + 9 = 14.
        return [this](TfrmTimeout&) { clock.Advance(14000); };
    }

    TFakeTimerClock clock;
    QLineEdit host;
    int closes = 0;
};

struct TActivityCase {
    const char* Name;
    std::function<void(QWidget*)> Input;
    bool IsActivity;
};

void PrintTo(const TActivityCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

// A key click is a press and a release, and it counts, whereas a press alone does not: the idle
// time starts again when the key comes up.
const TActivityCase ActivityCases[] = {
    {"a key pressed and released", [](QWidget* w) { QTest::keyClick(w, Qt::Key_A); }, true},
    {"a left click", [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }, true},
    {"a right click", [](QWidget* w) { QTest::mouseClick(w, Qt::RightButton); }, true},
    {"a double click", [](QWidget* w) { QTest::mouseDClick(w, Qt::LeftButton); }, true},
    {"a wheel turned", [](QWidget* w) { SendWheel(w, QPoint(0, 120)); }, true},
    {"a horizontal wheel turned", [](QWidget* w) { SendWheel(w, QPoint(120, 0)); }, true},
    {"the mouse moved", [](QWidget* w) { SendMouseMove(w); }, false},
    {"a key held down", [](QWidget* w) { QTest::keyPress(w, Qt::Key_B); }, false},
};

class TimeoutActivity : public TimeoutTest, public ::testing::WithParamInterface<TActivityCase> {};

struct TIntervalCase {
    int Milliseconds;
    int ClosesAfter;
};

void PrintTo(const TIntervalCase& Case, std::ostream* Os) {
    *Os << Case.Milliseconds << " ms";
}

class TimeoutInterval : public TimeoutTest, public ::testing::WithParamInterface<TIntervalCase> {};

struct TAnswerCase {
    const char* Name;
    TAnswer Answer;
    bool Closes;
};

void PrintTo(const TAnswerCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

const TAnswerCase AnswerCases[] = {
    {"Close Application", ClickCloseApplication, true},
    {"Don't Close", ClickDontClose, false},
    {"Esc", PressEsc, false},
    {"Enter on the default button", PressEnter, false},
};

class TimeoutAnswer : public TimeoutTest, public ::testing::WithParamInterface<TAnswerCase> {};

} // namespace

// The idle time is 120 s. Input at 100 s moves the end to 220 s, so nothing has closed at 200 s
// and the last 20 s bring the one close. Input that does not count leaves the end at 120 s, so the
// close is already there at 200 s and the count stays at 1 afterwards.
TEST_P(TimeoutActivity, StartsTheIdleTimeAgainOrNot) {
    const TActivityCase& c = GetParam();
    StartClosingWithoutAsking();
    clock.Advance(100000);
    c.Input(&host);
    clock.Advance(100000); // 200 s since the start, 100 s since the input
    EXPECT_EQ(closes, c.IsActivity ? 0 : 1) << c.Name;
    clock.Advance(20000);
    EXPECT_EQ(closes, 1) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeoutActivity, ::testing::ValuesIn(ActivityCases));

TEST_F(TimeoutTest, TheCountDownWindowAsksOnceTheIdleTimeHasPassedAndDontCloseStartsAFullOne) {
    std::vector<QString> seen;
    // Wraps an answer so that the title and count are noted before it acts. Then is copied because
    // the returned function is called after note has returned; seen is shared by reference and so
    // has to outlive the window answers.
    const auto note = [&](TAnswer Then) -> TAnswer {
        return [&seen, Then](TfrmTimeout& Window) {
            seen.push_back(Window.windowTitle() + u'|' + Window.lblCount->text());
            Then(Window);
        };
    };
    TTimeoutWindowAnswers answers({note(ClickDontClose), note(PressEsc), note(CountToTheEnd())});
    StartAsking();

    clock.Advance(119999);
    EXPECT_EQ(answers.Shown(), 0);
    clock.Advance(1);
    EXPECT_EQ(answers.Shown(), 1);
    EXPECT_FALSE(InactivityTimedOut);

    // Don't Close took no fake time, so the second window is due at 240 s. A count carried over
    // from the first window would show up in seen as less than 10.
    clock.Advance(119999);
    EXPECT_EQ(answers.Shown(), 1);
    clock.Advance(1);
    EXPECT_EQ(answers.Shown(), 2);
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(InactivityTimedOut);

    clock.Advance(120000);
    EXPECT_EQ(answers.Shown(), 3);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(InactivityTimedOut);
    const QString full = ApplicationTitle() + "| Closing in 10 seconds";
    EXPECT_EQ(seen, (std::vector<QString>{full, full, full}));

    clock.Advance(10 * 120000); // the timer has stopped
    EXPECT_EQ(answers.Shown(), 3);
    EXPECT_EQ(closes, 1);
}

TEST_F(TimeoutTest, TheCountShowsTenThenNineAfterFiveSecondsAndClosesWithOKAtZero) {
    std::vector<QString> counts;
    TModalResult beforeTheEnd = mrNone;
    // The count reads 10 up to 4,999 ms, 9 at 5,000, still 1 at 13,999 and 0 at 14,000. The number
    // is padded to two characters, so a single digit has an extra space before it.
    TTimeoutWindowAnswers answers({[&](TfrmTimeout& Window) {
        counts.push_back(Window.lblCount->text());
        clock.Advance(4999);
        counts.push_back(Window.lblCount->text());
        clock.Advance(1);
        counts.push_back(Window.lblCount->text());
        clock.Advance(8999);
        counts.push_back(Window.lblCount->text());
        beforeTheEnd = Window.ModalResult();
        clock.Advance(1);
        counts.push_back(Window.lblCount->text());
    }});
    EXPECT_TRUE(ConfirmTimeoutClose());
    EXPECT_EQ(counts, (std::vector<QString>{" Closing in 10 seconds", " Closing in 10 seconds",
                                            " Closing in  9 seconds", " Closing in  1 seconds",
                                            " Closing in  0 seconds"}));
    EXPECT_EQ(beforeTheEnd, mrNone);
}

TEST_F(TimeoutTest, TheWarningAndTheCountReachAScreenReaderThoughOnlyTheButtonsTakeTheFocus) {
    TTimeoutWindowAnswers answers({[&](TfrmTimeout& Window) {
        EXPECT_EQ(Window.accessibleName(), ApplicationTitle());
        EXPECT_EQ(Window.accessibleDescription(), "Application has been idle and will close! "
                                                  "Press \"Don't Close\"  button to continue working.");
        // The label takes no focus, so its accessible name has to follow the count as it changes:
        // at 5 seconds it reads 9, as the visible text does.
        EXPECT_EQ(Window.lblCount->accessibleName(), " Closing in 10 seconds");
        clock.Advance(5000);
        EXPECT_EQ(Window.lblCount->accessibleName(), " Closing in  9 seconds");
        ClickDontClose(Window);
    }});
    EXPECT_FALSE(ConfirmTimeoutClose());
}

TEST_P(TimeoutAnswer, DecidesWhetherTheProgramCloses) {
    const TAnswerCase& c = GetParam();
    TTimeoutWindowAnswers answers({c.Answer});
    EXPECT_EQ(ConfirmTimeoutClose(), c.Closes) << c.Name;
    EXPECT_EQ(answers.Shown(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeoutAnswer, ::testing::ValuesIn(AnswerCases));

TEST_F(TimeoutTest, ActivityInTheCountDownWindowNeitherAsksAgainNorKeepsTimingAfterClose) {
    TTimeoutWindowAnswers answers({[&](TfrmTimeout& Window) {
        // If this key started the idle time again, a second window would come up during the long
        // advance below. The 3 seconds stay under the 14 that the count needs, so it is the click
        // that closes.
        QTest::keyClick(Window.cmdContinue, Qt::Key_A);
        clock.Advance(3000);
        ClickCloseApplication(Window);
    }});
    StartAsking();
    clock.Advance(120000);
    EXPECT_EQ(closes, 1);
    clock.Advance(10 * 120000);
    EXPECT_EQ(answers.Shown(), 1);
}

// The condition is asked afresh at the end of each idle time, so two expiries give two questions.
// Its false does not close by itself: Don't Close answers the first window and Close Application
// the second.
TEST_F(TimeoutTest, AConditionThatSaysNoLeavesTheQuestionToTheWindow) {
    int asked = 0;
    TTimeoutWindowAnswers answers({ClickDontClose, ClickCloseApplication});
    StartInactivityTimer([this] { ++closes; }, [&] {
        ++asked;
        return false;
    });
    clock.Advance(120000);
    EXPECT_EQ(closes, 0);
    clock.Advance(120000);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(InactivityTimedOut);
}

TEST_F(TimeoutTest, AConditionThatFailsIsReportedAndAsksAgainAfterAFullIdleTime) {
    QStringList errors;
    Application()->OnException = [&](QObject*, std::exception_ptr E) { errors.append(ExceptionMessage(E)); };
    // The handler writes to the local errors, so it is removed as the test leaves. Declared after
    // errors, the guard runs before that list is destroyed.
    const auto noHandler = qScopeGuard([] { Application()->OnException = nullptr; });
    int asked = 0;
    StartInactivityTimer([this] { ++closes; }, [&]() -> bool {
        if (++asked == 1)
            throw Exception(QStringLiteral("The condition failed."));
        return true;
    });
    clock.Advance(120000);
    EXPECT_EQ(errors, QStringList{"The condition failed."});
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(InactivityTimedOut);

    clock.Advance(119999);
    EXPECT_EQ(asked, 1);
    clock.Advance(1);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(InactivityTimedOut);
}

TEST_F(TimeoutTest, ASecondStartChangesNothingNotEvenTheAction) {
    int secondCloses = 0;
    StartClosingWithoutAsking();
    // The shorter interval set between the two starts still holds, and the first action is the one
    // run at 60 s: the second start replaces neither.
    SetInactivityInterval(60000);
    StartInactivityTimer([&] { ++secondCloses; }, [] { return true; });
    clock.Advance(60000);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(secondCloses, 0);
}

TEST_P(TimeoutInterval, IsTheUsersTimeOrThreeHundredSecondsForNone) {
    const TIntervalCase& c = GetParam();
    StartClosingWithoutAsking();
    // The interval is changed while the timer is running. 0 and -1000 both stand for no time of
    // the user's own and give 300 s; looking at 299,999 ms and again 1 ms later pins the moment
    // exactly.
    SetInactivityInterval(c.Milliseconds);
    clock.Advance(c.ClosesAfter - 1);
    EXPECT_EQ(closes, 0) << c.Milliseconds;
    clock.Advance(1);
    EXPECT_EQ(closes, 1) << c.Milliseconds;
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeoutInterval,
                         ::testing::Values(TIntervalCase{0, 300000}, TIntervalCase{-1000, 300000},
                                           TIntervalCase{60000, 60000}));

TEST_F(TimeoutTest, StopEndsTheTimerAndItsHooksAndAllowsANewStart) {
    StartClosingWithoutAsking();
    StopInactivityTimer();
    // With the timer stopped, a key, a new interval, a reset and a second stop must not bring it
    // back; if one of them did, the 1,200 s that follow would show a close.
    QTest::keyClick(&host, Qt::Key_A);
    SetInactivityInterval(1000);
    ResetInactivityTimer();
    StopInactivityTimer();
    clock.Advance(10 * 120000);
    EXPECT_EQ(closes, 0);

    StartClosingWithoutAsking();
    clock.Advance(120000);
    EXPECT_EQ(closes, 1);
}

TEST_F(TimeoutTest, TheActionMayStopTheTimerItself) {
    StartInactivityTimer(
        [this] {
            // The stop comes from inside the callback, and closes is reached through the captured
            // this afterwards, so the running callback must not be destroyed by the stop.
            StopInactivityTimer();
            ++closes;
        },
        [] { return true; });
    clock.Advance(120000);
    EXPECT_EQ(closes, 1);
    QTest::keyClick(&host, Qt::Key_A);
    clock.Advance(10 * 120000);
    EXPECT_EQ(closes, 1);
}

TEST_F(TimeoutTest, TheWindowTakesTheMainWindowsFontSizeAndFitsItsTexts) {
    const auto freeForm = [](TComponent* Form) { Form->Free(); };
    const std::unique_ptr<TForm, decltype(freeForm)> mainWindow(CreateForm<TForm>(nullptr), freeForm);
    QFont large = mainWindow->font();
    large.setPointSize(14);
    mainWindow->setFont(large);
    SetMainForm(mainWindow.get());
    TTimeoutWindowAnswers answers({[](TfrmTimeout& Window) {
        EXPECT_EQ(Window.font().pointSize(), 14);
        EXPECT_EQ(Window.lblCount->font().pointSize(), 18);
        EXPECT_TRUE(Window.lblTitle->font().bold());
        const QFontMetrics dontClose(Window.lblDontClose->font());
        EXPECT_GE(Window.lblDontClose->width(), dontClose.horizontalAdvance(Window.lblDontClose->text()));
        for (const QPushButton* button : {Window.btnClose, Window.cmdContinue}) {
            EXPECT_GE(button->width(), QFontMetrics(button->font()).horizontalAdvance(button->text()));
            EXPECT_TRUE(Window.pnlBottom->rect().contains(button->geometry())) << button->text().toStdString();
        }
        EXPECT_FALSE(Window.btnClose->geometry().intersects(Window.cmdContinue->geometry()));
        EXPECT_TRUE(Window.windowFlags() & Qt::WindowStaysOnTopHint);
        ClickDontClose(Window);
    }});
    EXPECT_FALSE(ConfirmTimeoutClose());
    // The form is released at the end of the test, so the pointer to it is taken back first.
    SetMainForm(nullptr);
}
