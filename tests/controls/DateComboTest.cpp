/*
 * Checks dates that may lack a day or a month, first as bare parts and then in the combo control
 * that edits them. Parts are set singly or as one number, in which 00 stands for a missing month
 * or day, and the rules between them decide what is kept, cut back or cleared. The widget tests
 * count change reports and compare the child controls with the resulting number. They run on faked
 * clocks a year apart, which shows which clock supplies a default.
 */
#include "DateFixtures.h"

#include "controls/DateParts.h"
#include "controls/QLDateCombo.h"
#include "controls/QLfrmDtTm.h"
#include "controls/QLStrings.h"
#include "support/QtPrinters.h"

#include <QTest>

namespace {

TEST(DatePartsTest, TheRulesBetweenTheParts) {
    // Each case runs its steps on fresh parts. A day that the month lacks is refused when set
    // directly (31 April leaves 3230400), but cut back when the month changes under it (31 January
    // becomes 28 February, or 29 in 2024). A year outside 1800 to 2200 leaves no date at all.
    struct Case {
        const char* what;
        std::function<void(TDateParts&)> steps;
        double tbDate;
        QString dateText;
    } const cases[] = {
        {"a year before 1800", [](TDateParts& P) { P.SetYear(1799); }, 0, ""},
        {"a year after 2200", [](TDateParts& P) { P.SetYear(2201); }, 0, ""},
        {"a year alone", [](TDateParts& P) { P.SetYear(2023); }, 3230000, "2023"},
        {"no day", [](TDateParts& P) { P.SetTBDate(3140500); }, 3140500, "May, 2014"},
        {"a full date", [](TDateParts& P) { P.SetTBDate(3230501.143); }, 3230501, "May 1, 2023"},
        {"a date of six digits is no date", [](TDateParts& P) { P.SetTBDate(230501); }, 0, ""},
        {"31 April", [](TDateParts& P) { P.SetTBDate(3230400); P.SetDay(31); }, 3230400, "Apr, 2023"},
        {"31 January to February", [](TDateParts& P) { P.SetTBDate(3230131); P.SetMonth(2); }, 3230228, "Feb 28, 2023"},
        {"in a leap year", [](TDateParts& P) { P.SetTBDate(3240131); P.SetMonth(2); }, 3240229, "Feb 29, 2024"},
        {"no month without a year", [](TDateParts& P) { P.SetMonth(5); }, 0, ""},
        {"the year taken away", [](TDateParts& P) { P.SetTBDate(3230501); P.SetYear(0); }, 0, ""},
        {"a month out of range", [](TDateParts& P) { P.SetYear(2023); P.SetMonth(13); }, 3230000, "2023"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDateParts parts;
        c.steps(parts);
        EXPECT_DOUBLE_EQ(parts.TBDate(), c.tbDate);
        EXPECT_EQ(parts.DateText(false), c.dateText);
        EXPECT_EQ(parts.Text(false), c.dateText);
    }
    TDateParts may;
    may.SetTBDate(3230501);
    EXPECT_EQ(may.Text(true), "May 1, 2023");
    // May reads the same in short and long form, so September is what shows the long names.
    may.SetTBDate(3230901);
    EXPECT_EQ(may.Text(true), "September 1, 2023");
    // 1900 divides by 100 but not by 400 and is no leap year, while 2000 is one. Without a year
    // the count is 0.
    EXPECT_EQ(TDateParts::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(TDateParts::DaysInMonth(2000, 2), 29);
    EXPECT_EQ(TDateParts::DaysInMonth(0, 2), 0);
}

TEST(DatePartsTest, TheDialogStartsFromTheCompletedDate) {
    const QDate today(2023, 7, 5);
    // Missing parts come from today as long as the given ones agree with it: 2023 alone or July
    // 2023 gives 5 July 2023. Otherwise they become 1, so May 2023 gives 1 May and 2022 alone
    // gives 1 January.
    struct Case {
        double given;
        QDate start;
    } const cases[] = {
        {0, today}, {3230000, today}, {3230700, today}, {3230500, QDate(2023, 5, 1)},
        {3220000, QDate(2022, 1, 1)}, {3220300, QDate(2022, 3, 1)}, {3220314, QDate(2022, 3, 14)},
    };
    for (const Case& c : cases) {
        TDateParts parts;
        parts.SetTBDate(c.given);
        const TDateParts start = parts.CompletedFor(today);
        EXPECT_EQ(QDate(start.Year(), start.Month(), start.Day()), c.start) << c.given;
    }
}

class DateComboWidget : public ::testing::Test {
protected:
    DateComboWidget() { combo.OnChange = [this](QObject*) { ++changes; }; }

    // Declared before the combo, so the clocks are faked before it is made and put back only after
    // it is gone.
    FakeDateSides sides{At(2023, 7, 5, 14, 30), At(2024, 1, 2, 9, 0)}; // the workstation is in 2024
    TQLDateCombo combo;
    int changes = 0;
};

TEST_F(DateComboWidget, ThePartsShowTheDate) {
    EXPECT_FALSE(combo.MonthCombo()->isEnabled());
    EXPECT_FALSE(combo.DayCombo()->isEnabled());
    // Year, month and day arrive together and count as one change; setting the same date again
    // counts as none.
    combo.SetTBDate(3240131);
    EXPECT_EQ(changes, 1);
    combo.SetTBDate(3240131);
    EXPECT_EQ(changes, 1);
    combo.SetLongMonths(true); // the parts are made again: one change
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(combo.MonthCombo()->Text(), "January");
    EXPECT_EQ(combo.YearEdit()->text(), "2024");
    // Row 0 is the blank, so a row's index equals its month or day number.
    EXPECT_EQ(combo.MonthCombo()->ItemIndex(), 1);
    EXPECT_EQ(combo.DayCombo()->ItemIndex(), 31);
    EXPECT_TRUE(combo.DayCombo()->isEnabled());
    // 2024 is a leap year, so the 31st is cut back to the 29th and the day list shrinks with it.
    combo.SetMonth(2);
    EXPECT_EQ(combo.Day(), 29);
    EXPECT_EQ(combo.DayCombo()->Items().Count(), 30); // a blank and 29 days
    // A refused year empties the whole date, and without a year the month can't be chosen.
    combo.SetYear(2201);
    EXPECT_EQ(combo.Year(), 0);
    EXPECT_EQ(combo.YearEdit()->displayText(), "    "); // blanks shown
    EXPECT_EQ(combo.YearUpDown()->Position(), TQLYearUpDown::EmptyPosition);
    EXPECT_FALSE(combo.MonthCombo()->isEnabled());
    EXPECT_DOUBLE_EQ(combo.TBDate(), 0);
}

TEST_F(DateComboWidget, TheUpDownFromEmptyGivesTheWorkstationsYear) {
    // The first click only fills in the year, 2024 from the workstation and not 2023 from the
    // server; the next one steps from there.
    combo.YearUpDown()->UpButton()->click();
    EXPECT_EQ(combo.Year(), 2024);
    combo.YearUpDown()->DownButton()->click();
    EXPECT_EQ(combo.Year(), 2023);
    EXPECT_EQ(combo.YearEdit()->text(), "2023");
}

TEST_F(DateComboWidget, TypingTheYear) {
    combo.YearEdit()->setFocus();
    // The empty field shows four blanks, so the cursor has to stand at the first for the digits to
    // fill it.
    combo.YearEdit()->setCursorPosition(0);
    QTest::keyClicks(combo.YearEdit(), "2019");
    EXPECT_EQ(combo.Year(), 2019);
    EXPECT_EQ(combo.YearUpDown()->Position(), 2019);
    EXPECT_TRUE(combo.MonthCombo()->isEnabled());
}

TEST_F(DateComboWidget, CancelInTheDialogKeepsTheParts) {
    // The dialog needs a full date and opens on 1 May, but Cancel must not write that day back
    // into 3230500.
    combo.SetTBDate(3230500);
    AnswerNextModal<TQLfrmDtTm>([](TQLfrmDtTm& Form) {
        EXPECT_EQ(Form.windowTitle(), "Select Date");
        EXPECT_EQ(Form.calSelect->selectedDate(), QDate(2023, 5, 1));
        Form.cmdCancel->click();
    });
    combo.CalendarClick();
    EXPECT_DOUBLE_EQ(combo.TBDate(), 3230500);

    AnswerNextModal<TQLfrmDtTm>([](TQLfrmDtTm& Form) {
        Form.calSelect->ShowDate(QDate(2023, 5, 17));
        Form.cmdOK->click();
    });
    combo.CalendarClick();
    EXPECT_DOUBLE_EQ(combo.TBDate(), 3230517);
    EXPECT_EQ(combo.Text(), "May 17, 2023");
}

TEST_F(DateComboWidget, PartsLeftOut) {
    combo.SetTBDate(3230517);
    // Leaving out the month takes the day with it and clears both from the date: 3230517 becomes
    // 3230000. A month set meanwhile is ignored.
    combo.SetIncludeMonth(false);
    EXPECT_EQ(combo.MonthCombo(), nullptr);
    EXPECT_EQ(combo.DayCombo(), nullptr);
    EXPECT_DOUBLE_EQ(combo.TBDate(), 3230000);
    combo.SetMonth(5);
    EXPECT_EQ(combo.Month(), 0);
    combo.SetIncludeMonth(true);
    combo.SetIncludeDay(true);
    combo.SetMonth(5);
    combo.SetDay(17);
    EXPECT_DOUBLE_EQ(combo.TBDate(), 3230517);
    // Leaving out only the day keeps the month: 3230517 becomes 3230500.
    combo.SetIncludeDay(false);
    EXPECT_DOUBLE_EQ(combo.TBDate(), 3230500);
}

} // namespace
