// The vitals date dialog and the date check with the user, against halvod's clock.
#include "data/EncounterSession.h"

#include "app/ModalAnswers.h"
#include "common/MessageBox.h"
#include "controls/QLDateBox.h"
#include "data/rServerDate.h"
#include "encounter/fVitalsDate.h"

#include <QTest>

namespace {

// Message boxes are not shown to anyone here: each is recorded in Boxes as "title|message" and
// answered from Answers in turn.
class VitalsDate : public EncounterSession {
protected:
    void SetUp() override {
        EncounterSession::SetUp();
        // The presenter captures this fixture, so TearDown must put the previous one back before
        // the fixture goes away.
        FPrevious = SetMessageDialogPresenter([this](TMessageDialog& Box) {
            Boxes << Box.windowTitle() + u'|' + Box.Message();
            // Once the script runs out the answer is No, which ends the date question instead of
            // repeating it.
            return Answers.isEmpty() ? int(mrNo) : Answers.takeFirst();
        });
    }
    void TearDown() override {
        SetMessageDialogPresenter(FPrevious);
        EncounterSession::TearDown();
    }

    QStringList Boxes;
    QList<int> Answers;

private:
    TMessageDialogPresenter FPrevious;
};

using Answer = TModalWindowAnswers<TfrmVitalsDate>::TAnswer;

// Builds one answer for the date dialog. An empty text leaves the date as it stands, and the
// button is a pointer to a member, so one helper serves them all.
Answer TypeAndPress(const QString& Text, QPushButton* TfrmVitalsDate::*Button) {
    return [Text, Button](TfrmVitalsDate& Window) {
        if (!Text.isEmpty()) {
            // Key clicks are inserted into the existing text, so the old date has to go first.
            Window.dteVitals->clear();
            QTest::keyClicks(Window.dteVitals, Text);
        }
        (Window.*Button)->click();
    };
}

TEST_F(VitalsDate, TheDialogStartsOnTheGivenDateAndCancelKeepsIt) {
    QString shown, caption;
    bool focused = false;
    TModalWindowAnswers<TfrmVitalsDate> user({
        [&](TfrmVitalsDate& Window) {
            shown = Window.dteVitals->text();
            caption = Window.windowTitle();
            focused = Window.focusWidget() == Window.dteVitals;
            Window.btnCancel->click();
        },
    });
    // This is Dec 21 2026 at 10:00: 326 counts the years from 1700, then come month and day, and
    // the fraction holds hour and minute without trailing zeros.
    TTBDateTime date = 3261221.1;
    EXPECT_FALSE(SelectVitalsDate(date));
    EXPECT_EQ(date, 3261221.1) << "Cancel keeps the date";
    EXPECT_EQ(caption, "Vitals Date & Time");
    EXPECT_TRUE(shown.startsWith("Dec 21,2026")) << shown.toStdString();
    EXPECT_TRUE(focused);
    EXPECT_EQ(user.Shown(), 1);
}

TEST_F(VitalsDate, NowIsTheServersMoment) {
    TModalWindowAnswers<TfrmVitalsDate> user({[](TfrmVitalsDate& Window) {
        Window.btnNow->click();
        EXPECT_EQ(Window.dteVitals->text(), "NOW");
        Window.btnOK->click();
    }});
    // The chosen moment is bracketed by two readings of the server's clock, because its exact
    // value cannot be known beforehand.
    const TTBDateTime before = FetchServerNow();
    TTBDateTime date = 3261221.1;
    EXPECT_TRUE(SelectVitalsDate(date));
    EXPECT_GE(date, before);
    EXPECT_LE(date, FetchServerNow());
}

TEST_F(VitalsDate, AFutureDateLoopsUntilAPastOneIsChosen) {
    // One Yes for each future date: the given one at 09:00 and the first one typed, at 10:00. The
    // second typed date is past and raises no question.
    Answers = {mrYes, mrYes};
    TModalWindowAnswers<TfrmVitalsDate> user({
        TypeAndPress("Dec 31,2099@10:00", &TfrmVitalsDate::btnOK),
        TypeAndPress("Dec 21,2026@10:00", &TfrmVitalsDate::btnOK),
    });
    TTBDateTime date = 3991231.09;
    EXPECT_TRUE(CheckVitalsDate(date, false));
    EXPECT_EQ(date, 3261221.1);
    ASSERT_EQ(Boxes.size(), 2);
    EXPECT_TRUE(Boxes[0].startsWith("Invalid Vital Entry Date/Time|Vital sign Date/Time entered (Dec 31 2099 09:00)"));
    EXPECT_TRUE(Boxes[1].contains("(Dec 31 2099 10:00)"));
    EXPECT_EQ(user.Shown(), 2);
}

TEST_F(VitalsDate, NoToTheFutureDateLosesTheVitals) {
    Answers = {mrNo};
    // No answers are scripted because the dialog must not open after a No.
    TModalWindowAnswers<TfrmVitalsDate> user({});
    TTBDateTime date = 3991231.09;
    EXPECT_FALSE(CheckVitalsDate(date, false));
    EXPECT_EQ(Boxes.size(), 1);
    EXPECT_EQ(user.Shown(), 0);
}

} // namespace
