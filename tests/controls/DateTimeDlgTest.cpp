/*
 * Checks the date and time dialog, its calendar and the small functions that build and read its
 * time texts. Faked clocks take the place of the server, and a recording presenter takes the place
 * of message boxes, so a test neither connects nor waits for a user. A typical test arms an answer
 * that works the form's controls, calls Execute and then looks at the date, the relative text and
 * the recorded messages. Date ranges are handed over by address and are kept alive while the
 * dialog runs.
 */
#include "DateFixtures.h"

#include "common/MessageBox.h"
#include "controls/DtTmLogic.h"
#include "controls/QLDateTimeDlg.h"
#include "controls/QLfrmDtTm.h"
#include "support/QtPrinters.h"

#include <QTableView>
#include <QTest>

namespace {

// The server's clock stands at 5 July 2023, 14:30:15; message boxes are recorded.
class DateTimeDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The presenter answers OK at once and keeps title and text as one string. It captures
        // this fixture, so TearDown has to put the former one back before the fixture is
        // destroyed.
        FPrevious = SetMessageDialogPresenter([this](TMessageDialog& Dialog) {
            Boxes += Dialog.windowTitle() + ": " + Dialog.Message();
            return int(mrOk);
        });
    }
    void TearDown() override { SetMessageDialogPresenter(FPrevious); }

    static QString Moment(TDateTime Value) { return FormatDateTimeValue("yyyy-mm-dd hh:nn", Value); }

    // Both clocks agree here, so Today and Now fall on the same day. This server side answers -1
    // to any text, so no result can come from the server reading one.
    FakeDateSides sides{At(2023, 7, 5, 14, 30), At(2023, 7, 5, 14, 30)};
    TQLDateTimeDlg dialog;
    QStringList Boxes;

private:
    TMessageDialogPresenter FPrevious;
};

TEST_F(DateTimeDlgTest, MidnightIsTheLastMinuteOfTheDay) {
    AnswerNextModal<TQLfrmDtTm>([](TQLfrmDtTm& Form) {
        Form.cmdMidnight->click();
        Form.cmdOK->click();
    });
    ASSERT_TRUE(dialog.Execute());
    // Midnight means the end of the chosen day. 23:59 keeps the date at 5 July, where 00:00 would
    // be its beginning or the next day.
    EXPECT_EQ(Moment(dialog.DateTime()), "2023-07-05 23:59");
    EXPECT_EQ(dialog.RelativeTime(), "T@23:59");
}

TEST_F(DateTimeDlgTest, ARequiredTimeOfMidnightBecomesOneMinutePast) {
    dialog.SetRequireTime(true);
    AnswerNextModal<TQLfrmDtTm>([](TQLfrmDtTm& Form) {
        // In the number form 00:00 leaves no decimals and looks like a date without a time, so a
        // required time is moved to 00:01. The user gets no message about it.
        QTest::keyClicks(Form.txtTime, "00:00");
        Form.cmdOK->click();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(Moment(dialog.DateTime()), "2023-07-05 00:01");
    EXPECT_TRUE(Boxes.isEmpty());
}

TEST_F(DateTimeDlgTest, NowIsNowUntilTheCalendarChanges) {
    AnswerNextModal<TQLfrmDtTm>([](TQLfrmDtTm& Form) {
        Form.cmdNow->click();
        EXPECT_EQ(Form.txtTime->text(), "14:30");
        Form.cmdOK->click();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.RelativeTime(), "NOW");

    AnswerNextModal<TQLfrmDtTm>([](TQLfrmDtTm& Form) {
        Form.cmdNow->click();
        // Choosing another day ends NOW but keeps the time it filled in, so the result is
        // yesterday at 14:30.
        Form.calSelect->ShowDate(QDate(2023, 7, 4));
        Form.cmdOK->click();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.RelativeTime(), "T-1@14:30");
}

TEST_F(DateTimeDlgTest, AnUnreadableTimeIsAskedAgain) {
    AnswerNextModal<TQLfrmDtTm>([](TQLfrmDtTm& Form) {
        // The tags must turn up unchanged in the message, which shows that the typed text is
        // quoted as it stands. The form stays open for another try.
        QTest::keyClicks(Form.txtTime, "<b>25:99</b>");
        Form.cmdOK->click();
        EXPECT_TRUE(Form.isVisible());
        Form.txtTime->setText("9:05");
        Form.cmdOK->click();
    });
    ASSERT_TRUE(dialog.Execute());
    // One entry only: the second OK, with a single-digit hour, was accepted without a message.
    EXPECT_EQ(Boxes, QStringList{"Invalid Time value: Incorrect time value \"<b>25:99</b>\""});
    EXPECT_EQ(Moment(dialog.DateTime()), "2023-07-05 09:05");
}

TEST_F(DateTimeDlgTest, TheMinimumsDayLimitsHoursAndMinutes) {
    TDateRange range;
    range.SetMinDate(At(2023, 7, 5, 10, 20));
    dialog.SetDateRange(&range);
    AnswerNextModal<TQLfrmDtTm>([](TQLfrmDtTm& Form) {
        EXPECT_EQ(Form.windowTitle(), "Select Date/Time greater than Jul 05,23@10:20 ");
        // The minimum is 10:20 on the day shown, so hours start at 10 and, within that hour,
        // minutes at 20. Minute rows go in steps of five, which makes :20 row 4.
        EXPECT_EQ(Form.lstHour->MinTime(), 10);
        EXPECT_EQ(Form.lstMinute->MinTime(), 20);
        // Before the minimum, the lists offer the minimum.
        EXPECT_EQ(Form.lstHour->ItemIndex(), 10);
        EXPECT_EQ(Form.lstMinute->ItemIndex(), 4);
        // A row below the minimum can't be selected from code either; the list stays on 10.
        Form.lstHour->SetItemIndex(9);
        EXPECT_EQ(Form.lstHour->ItemIndex(), 10);
        EXPECT_FALSE(Form.lstMinute->RowAllowed(3)); // :15
        EXPECT_TRUE(Form.lstMinute->RowAllowed(4));  // :20
        // Now is 14:30, after the minimum, so it can be used. The previous month ends before the
        // minimum, so its button is off.
        EXPECT_TRUE(Form.cmdNow->isEnabled());
        EXPECT_FALSE(Form.bbtnPrevMonth->isEnabled());
        // The next day has no limits of the hour.
        Form.calSelect->ShowDate(QDate(2023, 7, 6));
        // -1 means that the list has no lower limit.
        EXPECT_EQ(Form.lstHour->MinTime(), -1);
        Form.cmdCancel->click();
    });
    EXPECT_FALSE(dialog.Execute());
}

TEST_F(DateTimeDlgTest, TheListsComposeTheTime) {
    AnswerNextModal<TQLfrmDtTm>([](TQLfrmDtTm& Form) {
        // The click goes to the viewport because that is the widget which receives mouse events in
        // an item view; the item's rectangle is in its coordinates.
        QTest::mouseClick(Form.lstHour->viewport(), Qt::LeftButton, {},
                          Form.lstHour->visualItemRect(Form.lstHour->item(14)).center());
        EXPECT_EQ(Form.txtTime->text(), "14:00");
        Form.lstMinute->setFocus();
        QTest::keyClick(Form.lstMinute, Qt::Key_Down); // onto row 0
        QTest::keyClick(Form.lstMinute, Qt::Key_Down);
        // A time made from both lists ends in a blank, while the hour alone gave 14:00 without
        // one.
        EXPECT_EQ(Form.txtTime->text(), "14:05 ");
        Form.lstHour->SetItemIndex(0);
        // The signal is sent by hand after the row is set, so the form handles it like a pick by
        // the user.
        emit Form.lstHour->Picked(0);
        // Hour 0 with minute 0 would be 00:00, so the first minute row becomes :01 for that hour.
        EXPECT_EQ(Form.lstMinute->item(0)->text(), ":01  --");
        EXPECT_EQ(Form.txtTime->text(), "00:05 ");
        QTest::keyClick(Form.lstMinute, Qt::Key_Up);
        // Row 0 now stands for minute 1, and the composed time follows the changed row.
        EXPECT_EQ(Form.txtTime->text(), "00:01 ");
        QTest::keyClick(Form.lstMinute, Qt::Key_Up); // past the top: swallowed
        EXPECT_EQ(Form.lstMinute->ItemIndex(), 0);
        // Typing makes the lists forget their rows.
        QTest::keyClicks(Form.txtTime, "5");
        EXPECT_EQ(Form.lstHour->ItemIndex(), -1);
        Form.cmdCancel->click();
    });
    EXPECT_FALSE(dialog.Execute());
}

TEST_F(DateTimeDlgTest, ARequiredTimeOutsideTheRangeIsRefused) {
    TDateRange range;
    range.SetMinDate(At(2023, 7, 5, 10, 20));
    dialog.SetDateRange(&range);
    dialog.SetRequireTime(true);
    AnswerNextModal<TQLfrmDtTm>([this](TQLfrmDtTm& Form) {
        // Two refusals in one form: first no time at all, then 09:00, which lies before the
        // minimum of 10:20. After each the form must still be open for the next step.
        Form.txtTime->clear();
        Form.cmdOK->click();
        QTest::keyClicks(Form.txtTime, "09:00");
        Form.cmdOK->click();
        // The whole list is compared, so the order of the messages counts and a third one would
        // fail the test.
        EXPECT_EQ(Boxes, (QStringList{"Missing Time: An entry for time is required.",
                                      "Invalid Time: Time entered 09:00 is outside of the allowed range.\r\n"
                                      "Please enter a valid time."}));
        Form.txtTime->setText("10:30");
        Form.cmdOK->click();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(Moment(dialog.DateTime()), "2023-07-05 10:30");
}

TEST_F(DateTimeDlgTest, WithoutARangeNothingIsDisabled) {
    AnswerNextModal<TQLfrmDtTm>([](TQLfrmDtTm& Form) {
        EXPECT_EQ(Form.windowTitle(), "Select Date/Time");
        // The buttons are listed by their common base class so that one loop can take them, and
        // the object name tells which one failed.
        for (QWidget* control : std::initializer_list<QWidget*>{Form.cmdNow, Form.cmdToday, Form.cmdMidnight,
                                                                 Form.bbtnPrevMonth, Form.bbtnNextMonth})
            EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
        for (int row = 0; row < Form.lstHour->count(); ++row)
            EXPECT_TRUE(Form.lstHour->RowAllowed(row));
        for (int row = 0; row < Form.lstMinute->count(); ++row)
            EXPECT_TRUE(Form.lstMinute->RowAllowed(row));
        Form.cmdCancel->click();
    });
    EXPECT_FALSE(dialog.Execute());
}

TEST(DateTimeDlgClocks, TodayFollowsTheServerAndNowTheWorkstation) {
    // The workstation is a day behind the server; the range holds only the server's today.
    FakeDateSides sides(At(2023, 7, 5, 14, 30), At(2023, 7, 4, 14, 30));
    TDateRange range;
    range.SetMinDate(At(2023, 7, 5));
    range.SetMaxDate(At(2023, 7, 5, 23, 59));
    TQLDateTimeDlg dialog;
    dialog.SetDateRange(&range);
    AnswerNextModal<TQLfrmDtTm>([](TQLfrmDtTm& Form) {
        // Today is 5 July by the server and inside the range. Now is 4 July by the workstation and
        // before it. Midnight gives 23:59, exactly the maximum, which still counts as inside.
        EXPECT_TRUE(Form.cmdToday->isEnabled());
        EXPECT_FALSE(Form.cmdNow->isEnabled());
        EXPECT_TRUE(Form.cmdMidnight->isEnabled());
        Form.cmdCancel->click();
    });
    EXPECT_FALSE(dialog.Execute());
}

TEST(RangeCalendar, KeysMoveWithinTheRange) {
    FakeDateSides sides(At(2023, 7, 5, 14, 30), At(2023, 7, 5, 14, 30));
    TDateRange range;
    range.SetMinDate(At(2023, 7, 3, 8));
    range.SetMaxDate(At(2023, 9, 20, 17));
    TQLRangeCalendar calendar;
    calendar.SetValidRange(&range);
    EXPECT_EQ(calendar.selectedDate(), QDate(2023, 7, 5)); // the server's today lies in the range
    // Keys go to the table inside the calendar widget, as that is the part which handles them.
    QWidget* grid = calendar.findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    // Each step starts where the last one ended. Up from 4 July would be 27 June and stops at 3
    // July; Page Down moves 10 July to 10 August. The two steps with Ctrl run into the limits, 20
    // September and 3 July.
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QDate shown;
    } const steps[] = {
        {Qt::Key_Left, {}, QDate(2023, 7, 4)},
        {Qt::Key_Up, {}, QDate(2023, 7, 3)}, // a week back stops at the minimum
        {Qt::Key_Down, {}, QDate(2023, 7, 10)},
        {Qt::Key_PageDown, {}, QDate(2023, 8, 10)},
        {Qt::Key_Right, {}, QDate(2023, 8, 11)},
        {Qt::Key_PageDown, Qt::ControlModifier, QDate(2023, 9, 20)},
        {Qt::Key_PageUp, {}, QDate(2023, 8, 20)},
        {Qt::Key_PageUp, Qt::ControlModifier, QDate(2023, 7, 3)},
    };
    for (const Step& step : steps) {
        QTest::keyClick(grid, step.key, step.modifiers);
        EXPECT_EQ(calendar.selectedDate(), step.shown) << step.key;
    }
    // Days are judged without the limits' time of day: 3 July can be shown although the minimum is
    // at 08:00 that day.
    EXPECT_FALSE(calendar.DayAllowed(QDate(2023, 7, 2)));
    EXPECT_TRUE(calendar.DayAllowed(QDate(2023, 9, 20)));

    // Outside the range, the range's minimum is shown.
    TDateRange later;
    later.SetMinDate(At(2023, 8, 1));
    calendar.SetValidRange(&later);
    EXPECT_EQ(calendar.selectedDate(), QDate(2023, 8, 1));
}

TEST(DateTimeLogic, TimesAndRows) {
    EXPECT_EQ(HourRows().value(0), "  0");
    EXPECT_EQ(HourRows().value(12), "12 --");
    EXPECT_EQ(MinuteRows().value(3), ":15 --");
    // Reads the number back out of a row's text, whatever colon, blanks or dashes surround it.
    EXPECT_EQ(RowNumber("12 --"), 12);
    EXPECT_EQ(RowNumber(":05"), 5);
    EXPECT_EQ(RowNumber(":01  --"), 1);
    // One or two digits for the hour, optional seconds and blanks around the text are accepted. A
    // colon and two-digit minutes are needed, and the hour must be below 24.
    for (const char* text : {"9:05", " 09:05 ", "9:05:30", "23:59:59"})
        EXPECT_TRUE(ReadTimeText(text).has_value()) << text;
    for (const char* text : {"", "9", "905", "24:00", "9:5", "9.05"})
        EXPECT_FALSE(ReadTimeText(text).has_value()) << text;
    // A new hour keeps the minutes of the old text, so 09:35 becomes 14:35. The minute of 00:01
    // only replaces 00:00 and is dropped again at 14:00; an unreadable text also counts as minute
    // 0.
    EXPECT_EQ(TimeForHour(0, "00:00"), "00:01");
    EXPECT_EQ(TimeForHour(14, "09:35"), "14:35");
    EXPECT_EQ(TimeForHour(14, "00:01"), "14:00");
    EXPECT_EQ(TimeForHour(14, "nonsense"), "14:00");
    EXPECT_EQ(TimeForHourMinute(0, 0), "00:01 ");
    EXPECT_EQ(TimeForHourMinute(7, 45), "07:45 ");
}

} // namespace
