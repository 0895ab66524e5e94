/*
 * Checks the dialog that asks for a start and a stop date, with relative texts read by the
 * connected server at 5 July 2023. Both ends are set on the dialog object, Execute shows them in a
 * modal form, and OK brings them back as text, number and relative text. Each answer is armed
 * before Execute, which returns only once the form is closed. Ends given as text and ends given as
 * numbers are treated differently when the format changes.
 */
#include "DateFixtures.h"

#include "controls/QLDateRangeDlg.h"
#include "controls/QLfrmDateRange.h"
#include "support/QtPrinters.h"

namespace {

class DateRangeDlgTest : public ServerDateFixture {
protected:
    TQLDateRangeDlg dialog;
};

TEST_F(DateRangeDlgTest, RelativeTextsComeBackAsTheyWereTyped) {
    dialog.SetTextOfStart("T-30");
    dialog.SetTextOfStop("T");
    AnswerNextModal<TQLfrmDateRange>([](TQLfrmDateRange& Form) {
        EXPECT_EQ(Form.windowTitle(), "Date Range");
        EXPECT_EQ(Form.lblInstruct->text(), "Enter a date range -");
        EXPECT_EQ(Form.FCalStart->text(), "T-30");
        EXPECT_EQ(Form.FCalStop->text(), "T");
        Form.cmdOK->click();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.TextOfStart(), "T-30");
    EXPECT_EQ(dialog.TextOfStop(), "T");
    // Thirty days before 5 July is 5 June, hence 3230605.
    EXPECT_DOUBLE_EQ(dialog.TBDateStart(), 3230605);
    EXPECT_DOUBLE_EQ(dialog.TBDateStop(), 3230705);
    EXPECT_EQ(dialog.RelativeStart(), "T-30");
    EXPECT_EQ(dialog.RelativeStop(), "T");
    // No error message came up on the way.
    EXPECT_TRUE(Boxes.isEmpty());
}

TEST_F(DateRangeDlgTest, TabulonEndsShowInTheDialogsFormatAndComeBackEqual) {
    dialog.SetTBDateStart(3230501.143);
    dialog.SetTBDateStop(3230705.0905);
    EXPECT_EQ(dialog.TextOfStart(), "May 1,23@14:30");
    AnswerNextModal<TQLfrmDateRange>([](TQLfrmDateRange& Form) {
        EXPECT_EQ(Form.FCalStart->text(), "May 1,23@14:30");
        EXPECT_EQ(Form.FCalStop->text(), "Jul 5,23@09:05");
        Form.cmdOK->click();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_DOUBLE_EQ(dialog.TBDateStart(), 3230501.143);
    EXPECT_DOUBLE_EQ(dialog.TBDateStop(), 3230705.0905);
    // The stop was given as a number, yet it falls on the server's today and so gets a relative
    // form.
    EXPECT_EQ(dialog.RelativeStop(), "T@09:05");
}

TEST_F(DateRangeDlgTest, AnUnreadableStartKeepsTheWindowOpen) {
    dialog.SetTextOfStart("HELLO");
    dialog.SetTextOfStop("HELLO");
    AnswerNextModal<TQLfrmDateRange>([this](TQLfrmDateRange& Form) {
        // The start is checked first and stops the OK there, so only one message has come although
        // both texts are wrong.
        Form.cmdOK->click();
        EXPECT_TRUE(Form.isVisible());
        EXPECT_EQ(Boxes, QStringList{"Start Date Error: Invalid Date/Time"});
        Form.FCalStart->setText("T");
        Form.cmdOK->click();
        // Reading by value gives an empty string if the second message is missing, so the test
        // fails here instead of reaching past the list.
        EXPECT_EQ(Boxes.value(1), "Stop Date Error: Invalid Date/Time");
        Form.cmdCancel->click();
    });
    EXPECT_FALSE(dialog.Execute());
    // The T typed into the form is dropped by Cancel.
    EXPECT_EQ(dialog.TextOfStart(), "HELLO");
}

TEST_F(DateRangeDlgTest, AStopBeforeTheStartIsAccepted) {
    dialog.SetTextOfStart("T");
    dialog.SetTextOfStop("T-3");
    AnswerNextModal<TQLfrmDateRange>([](TQLfrmDateRange& Form) { Form.cmdOK->click(); });
    ASSERT_TRUE(dialog.Execute());
    // Three days before 5 July, and so before the start: the order of the two ends is not checked.
    EXPECT_DOUBLE_EQ(dialog.TBDateStop(), 3230702);
}

TEST_F(DateRangeDlgTest, DateOnlyDropsTheTimeOfTabulonEndsAndKeepsTexts) {
    dialog.SetTextOfStart("T-30");
    dialog.SetTBDateStop(3230501.143);
    // A text such as T-30 stays as typed, while an end given as a number is shown again in the new
    // format and loses its time: 3230501.143 becomes 3230501.
    dialog.SetDateOnly(true);
    EXPECT_EQ(dialog.Format(), "mmm d,yy");
    EXPECT_EQ(dialog.TextOfStart(), "T-30");
    EXPECT_EQ(dialog.TextOfStop(), "May 1,23");
    EXPECT_DOUBLE_EQ(dialog.TBDateStop(), 3230501);
    AnswerNextModal<TQLfrmDateRange>([](TQLfrmDateRange& Form) {
        EXPECT_EQ(Form.FCalStop->text(), "May 1,23");
        Form.cmdOK->click();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_DOUBLE_EQ(dialog.TBDateStop(), 3230501);

    // Requiring a time ends date-only and brings the time back into the format.
    dialog.SetRequireTime(true);
    EXPECT_EQ(dialog.Format(), "mmm d,yy@hh:nn");
    EXPECT_FALSE(dialog.DateOnly());
}

} // namespace
