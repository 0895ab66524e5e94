/*
 * Checks the date box against a connected server whose clock the fixture first sets to 5 July
 * 2023, 14:30:15, so relative texts such as T-1 have known answers. A date goes in as text or as a
 * number and is read back as a number, as shown text and as relative text. One test goes through
 * the modal date dialog, which is answered by a callback armed beforehand. The last test works on
 * a date range alone and needs no server.
 */
#include "DateFixtures.h"

#include "controls/QLDateBox.h"
#include "controls/QLfrmDtTm.h"
#include "support/QtPrinters.h"

#include <QTest>

namespace {

class DateBoxTest : public ServerDateFixture {
protected:
    // Built anew for each test, and before SetUp has connected, so making the box must not need a
    // connection.
    TQLDateBox box;
};

TEST_F(DateBoxTest, TypedTextsAreReadByTheServer) {
    // The numbers hold year less 1700, month and day, with the time as decimals: 3230704.0805 is 4
    // July 2023, 08:05, the day before the server's T. Unreadable text gives -1 and empty text
    // gives 0.
    struct Case {
        QString text;
        TTBDateTime value;
        QString relative;
    } const cases[] = {
        {"T-1@08:05", 3230704.0805, "T-1@08:05"},
        {"T", 3230705, "T"},
        {"T+2@09:15", 3230707.0915, "T+2@09:15"},
        {"HELLO", -1, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.text));
        // One box takes the texts in turn, so HELLO after T+2@09:15 also shows that the earlier
        // relative text is dropped.
        box.setText(c.text);
        EXPECT_DOUBLE_EQ(box.TBDateTime(), c.value);
        EXPECT_DOUBLE_EQ(box.InternalTBDateTime(), c.value);
        EXPECT_EQ(box.RelativeTime(), c.relative);
    }
    box.setText("NOW");
    // NOW has the moment of the reading in it, so it is compared to the minute only.
    EXPECT_EQ(FormatTBDateTime("yyyy-mm-dd hh:nn", box.TBDateTime()), "2023-07-05 14:30");
    EXPECT_EQ(box.RelativeTime(), "NOW");
}

TEST_F(DateBoxTest, TheBoxReadsBackWhatItShows) {
    // A last zero is lost in the decimals: .143 is 14:30, while 14:03 would be .1403.
    box.SetTBDateTime(3230501.143);
    EXPECT_EQ(box.text(), "May 1,2023@14:30");
    EXPECT_DOUBLE_EQ(box.TBDateTime(), 3230501.143);
    box.SetTBDateTime(3230501);
    EXPECT_EQ(box.text(), "May 1,2023");
    EXPECT_DOUBLE_EQ(box.TBDateTime(), 3230501);

    // 0 leaves the date shown, and it still reads.
    box.SetTBDateTime(3230501.143);
    box.SetTBDateTime(0);
    EXPECT_EQ(box.text(), "May 1,2023@14:30");
    EXPECT_DOUBLE_EQ(box.TBDateTime(), 3230501.143);

    box.SetDateOnly(true);
    EXPECT_EQ(box.text(), "May 1,2023");
    EXPECT_DOUBLE_EQ(box.TBDateTime(), 3230501);
    // Requiring a time takes back date-only, and the format gets its time part again.
    box.SetRequireTime(true);
    EXPECT_FALSE(box.DateOnly());
    EXPECT_EQ(box.Format(), "mmm d,yyyy@hh:nn");
}

TEST_F(DateBoxTest, ValidateSaysEverythingWrongOnItsOwnLine) {
    struct Case {
        const char* what;
        QString text;
        bool dateOnly;
        bool requireTime;
        // With -1 the loop below sets no limit on that side.
        TDateTime min, max;
        QString message;
    } const cases[] = {
        {"empty", "", false, false, -1, -1, ""},
        {"valid", "T@14:30", false, false, -1, -1, ""},
        {"invalid", "HELLO", false, false, -1, -1, "Invalid Date/Time"},
        {"no time", "T", false, true, -1, -1, "Time Required"},
        {"invalid, time required", "HELLO", false, true, -1, -1, "Invalid Date/Time\r\nTime Required"},
        {"a time where none belongs", "T@14:30", true, false, -1, -1, "Time not Required"},
        {"below the minimum", "T-1@08:05", false, false, At(2023, 7, 5, 10), -1,
         "Date/Time selected (07/04/2023 08:05:00 )\r\ncan't be less than 07/05/2023 10:00:00"},
        {"below the minimum, date only", "T-1", true, false, At(2023, 7, 5), -1,
         "Date selected (07/04/2023 )\r\ncan't be less than 07/05/2023"},
        {"above the maximum", "T+1@09:00", false, false, -1, At(2023, 7, 5, 10),
         "Date/Time selected (07/06/2023 09:00:00)\r\ncan't be greater than 07/05/2023 10:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hides the fixture's box, so flags and limits of one case can't reach the next.
        TQLDateBox box;
        box.SetDateOnly(c.dateOnly);
        box.SetRequireTime(c.requireTime);
        if (c.min != -1)
            box.DateRange().SetMinDate(c.min);
        if (c.max != -1)
            box.DateRange().SetMaxDate(c.max);
        box.setText(c.text);
        // Validate has to overwrite this even when it finds nothing wrong, or the cases with an
        // empty message fail.
        QString message = "left over";
        box.Validate(message);
        EXPECT_EQ(message, c.message);
        // Empty text brings no message and still isn't valid.
        EXPECT_EQ(box.IsValid(), c.message.isEmpty() && !c.text.isEmpty());
    }
}

TEST_F(DateBoxTest, EnterOpensTheDialogOnTheBoxsDate) {
    int closed = 0;
    box.OnDateDialogClosed = [&](QObject*) { ++closed; };
    box.setText("T-1@08:05");
    // Armed before the key press, because the dialog runs inside that call and would otherwise
    // wait for an answer. OK then writes the date back in absolute form.
    AnswerNextModal<TQLfrmDtTm>([](TQLfrmDtTm& Form) {
        EXPECT_EQ(Form.calSelect->selectedDate(), QDate(2023, 7, 4));
        EXPECT_EQ(Form.txtTime->text(), "08:05");
        Form.cmdOK->click();
    });
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.text(), "Jul 4,2023@08:05");
    EXPECT_EQ(closed, 1);

    AnswerNextModal<TQLfrmDtTm>([](TQLfrmDtTm& Form) {
        Form.cmdNow->click();
        Form.cmdOK->click();
    });
    box.ButtonClick();
    EXPECT_EQ(box.RelativeTime(), "NOW");
    // The clock may have moved on, so 14:30 to 14:39 are accepted.
    EXPECT_TRUE(box.text().startsWith("Jul 5,2023@14:3")) << box.text().toStdString();
    // Typing after the dialog makes the text the box's own again.
    box.setText("T");
    EXPECT_EQ(box.RelativeTime(), "T");

    AnswerNextModal<TQLfrmDtTm>([](TQLfrmDtTm& Form) { Form.cmdCancel->click(); });
    box.ButtonClick();
    EXPECT_EQ(box.text(), "T");
    // Two OKs and one Cancel: the closing is reported either way.
    EXPECT_EQ(closed, 3);
}

TEST(DateRangeTest, LimitsCannotCross) {
    TDateRange range;
    EXPECT_TRUE(range.IsBetweenMinAndMax(At(2023, 7, 5)) == false); // an open maximum is -1 as it stands
    range.SetMaxDate(At(2023, 7, 5));
    // FAIL leaves the test by a return, so a missing exception is reported and never reaches the
    // catch.
    try {
        range.SetMinDate(At(2023, 7, 6));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Min date cannot be after Max date");
    }
    range.SetMinDate(At(2023, 7, 1));
    try {
        range.SetMaxDate(At(2023, 6, 30));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Max date cannot be before Min date");
    }
    // 5 July equals the maximum and counts as inside, and the refused maximum of 30 June has not
    // replaced it.
    EXPECT_TRUE(range.IsBetweenMinAndMax(At(2023, 7, 5)));
    EXPECT_FALSE(range.IsBetweenMinAndMax(At(2023, 6, 30)));
}

} // namespace
