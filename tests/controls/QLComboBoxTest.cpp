/*
 * Drives the combo box through real key presses and mouse clicks. A shared fixture shows a window
 * with a four-row combo, gives its edit the focus and counts OnChange calls; the tests then check
 * typing, the drop-down, check-box mode, hints and focus. Most read the outcome back from the
 * combo itself, because its edit, list and drop panel have to agree on text, selection and open
 * state. The long-list test adds a second combo that gets its pages from a FakeTable.
 */
#include "ListFixtures.h"
#include "support/QtPrinters.h"

#include "controls/HideOtherHints.h"
#include "controls/QLComboBox.h"
#include "controls/QLComboControls.h"
#include "controls/QLStrings.h"
#include "platform/Exception.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ComboWidget : public ::testing::Test {
protected:
    // The window owns the combo as its parent, so the plain pointer stays valid as long as the
    // window does and must not be deleted separately.
    ComboWidget() : window(std::make_unique<QWidget>()), combo(new TQLComboBox(window.get())) {
        window->resize(300, 300);
        combo->setGeometry(10, 10, 200, 150);
        combo->SetPieces(QStringLiteral("2"));
        for (const char* row : {"1^SMITH,ANN", "2^SMITH,BOB", "3^SMYTHE,CAL", "4^TAYLOR,DON"})
            combo->Items().Add(QString::fromUtf8(row));
        combo->OnChange = [this](QObject* Sender) {
            // The inner list raises changes too, but handlers must see the combo as the sender.
            EXPECT_EQ(Sender, combo);
            ++changes;
        };
        // The window has to be shown and active before the edit can take the focus that the key
        // tests rely on.
        window->show();
        QApplication::setActiveWindow(window.get());
        combo->EditBox().setFocus();
    }
    QWidget* Edit() const { return &combo->EditBox(); }

    std::unique_ptr<QWidget> window;
    TQLComboBox* combo;
    int changes = 0;
};

// Typing completes the text to the first row that matches and selects the added part: "smy" gives
// "SMY" plus the selected "THE,CAL". Backspace must take back a typed letter as well as the
// completion, leaving "SM", or it would only undo the completion and match the same row again.
TEST_F(ComboWidget, TypedKeysReachTheMatching) {
    QTest::keyClicks(Edit(), QStringLiteral("smy"));
    EXPECT_EQ(combo->Text(), QStringLiteral("SMYTHE,CAL"));
    EXPECT_EQ(combo->SelText(), QStringLiteral("THE,CAL"));
    EXPECT_EQ(combo->ItemIndex(), 2);
    QTest::keyClick(Edit(), Qt::Key_Backspace);
    EXPECT_EQ(combo->Text().left(combo->SelStart()), QStringLiteral("SM"));
}

TEST_F(ComboWidget, TheDropDownOpensWithF4AndEnterTakesTheRowAndClosesIt) {
    combo->SetStyle(TQLComboStyle::qlcsDropDown);
    EXPECT_EQ(combo->height(), combo->EditBox().height());
    int opened = 0;
    combo->OnDropDown = [&](QObject*) { ++opened; };
    QTest::keyClick(Edit(), Qt::Key_F4);
    ASSERT_TRUE(combo->DroppedDown());
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(combo->DropPanel()->isVisible());
    // One row height for each of the four rows, plus 5 pixels.
    EXPECT_EQ(combo->DropPanel()->height(), 4 * combo->ListBox().RowHeight() + 5);
    // The pop-up holds the keyboard and hands the keys on to the edit.
    QTest::keyClick(combo->DropPanel(), Qt::Key_Down);
    // Nothing is selected at first, so the first Down goes to row 0 and this one to row 1, which
    // Return then takes.
    QTest::keyClick(combo->DropPanel(), Qt::Key_Down);
    QTest::keyClick(combo->DropPanel(), Qt::Key_Return);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), QStringLiteral("SMITH,BOB"));
    QTest::keyClick(Edit(), Qt::Key_Down);
    EXPECT_TRUE(combo->DroppedDown());
    QTest::keyClick(combo->DropPanel(), Qt::Key_Escape);
    EXPECT_FALSE(combo->DroppedDown());
}

TEST_F(ComboWidget, AClickOnARowOfTheDropDownChoosesItAndCloses) {
    combo->SetStyle(TQLComboStyle::qlcsDropDown);
    combo->SetDroppedDown(true);
    TQLListBox& list = combo->ListBox();
    // The row's centre gives the height; 20 pixels across is enough to land on the row.
    const QPoint row = QPoint(20, list.visualRect(list.Model().index(3)).center().y());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row);
    EXPECT_EQ(combo->ItemIndex(), 3);
    EXPECT_EQ(combo->Text(), QStringLiteral("TAYLOR,DON"));
    EXPECT_FALSE(combo->DroppedDown());
    // Choosing the row sets the index and the text and closes the panel, but must be reported as a
    // single change.
    EXPECT_EQ(changes, 1);
}

TEST_F(ComboWidget, CheckBoxModeKeepsTheDropDownOpenUntilOKOrCancel) {
    combo->SetStyle(TQLComboStyle::qlcsDropDown);
    combo->SetCheckBoxes(true);
    combo->SetDroppedDown(true);
    TQLDropPanel* panel = combo->DropPanel();
    ASSERT_NE(panel->OKButton(), nullptr);
    // Check-box mode adds a strip for OK and Cancel below the rows, so the panel is taller by
    // ButtonStripHeight.
    EXPECT_EQ(panel->height(), 4 * combo->ListBox().RowHeight() + 5 + TQLDropPanel::ButtonStripHeight);
    TQLListBox& list = combo->ListBox();
    // Five pixels from the left lies in the check-box gutter, so the click checks the row. The
    // edit shows it right away, but the change is still provisional.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      QPoint(5, list.visualRect(list.Model().index(1)).center().y()));
    EXPECT_TRUE(combo->DroppedDown());
    EXPECT_EQ(combo->Text(), QStringLiteral("SMITH,BOB"));
    // Cancel restores the checks as they were on opening, here none, and the text with them. No
    // change is reported, since nothing differs in the end.
    QTest::mouseClick(panel->CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->CheckedString(), QStringLiteral("0000"));
    EXPECT_EQ(combo->Text(), QString());
    EXPECT_EQ(changes, 0);

    combo->SetDroppedDown(true);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      QPoint(5, list.visualRect(list.Model().index(3)).center().y()));
    // OK keeps the checks and reports one change for the whole time the panel was open.
    QTest::mouseClick(panel->OKButton(), Qt::LeftButton);
    EXPECT_EQ(combo->CheckedString(), QStringLiteral("0001"));
    EXPECT_EQ(changes, 1);

    // The buttons belong to check-box mode and go away with it, so pointers to them must not be
    // kept beyond this call.
    combo->SetCheckBoxes(false);
    EXPECT_EQ(panel->OKButton(), nullptr);
}

TEST_F(ComboWidget, TheDropDownHidesTheFormsHintsWhileOpen) {
    window->setToolTip(QStringLiteral("form hint"));
    combo->EditBox().setToolTip(QStringLiteral("edit hint"));
    combo->SetStyle(TQLComboStyle::qlcsDropDown);
    // Opening blanks the hints of the window and of the edit; closing has to bring back each one's
    // own text, not a common one.
    combo->SetDroppedDown(true);
    EXPECT_EQ(window->toolTip(), QString());
    EXPECT_EQ(combo->EditBox().toolTip(), QString());
    combo->SetDroppedDown(false);
    EXPECT_EQ(window->toolTip(), QStringLiteral("form hint"));
    EXPECT_EQ(combo->EditBox().toolTip(), QStringLiteral("edit hint"));
}

TEST_F(ComboWidget, ALongListDropsDownAtLeastThreeRowsAndPagesThroughTheCombo) {
    TQLComboBox longCombo(window.get());
    longCombo.SetPieces(QStringLiteral("2"));
    longCombo.SetLongList(true);
    longCombo.SetStyle(TQLComboStyle::qlcsDropDown);
    // Two rows are asked for, but a long list opens with at least three.
    longCombo.SetDropDownCount(2);
    EXPECT_EQ(longCombo.DropDownRows(), 3);
    FakeTable table(FakeTable::Names());
    longCombo.OnNeedData = [&](QObject* Sender, const QString& StartFrom, int Direction, int) {
        EXPECT_EQ(Sender, &longCombo);
        table.Requests.push_back({StartFrom, Direction});
        longCombo.ForDataUse(table.Page(StartFrom, Direction));
    };
    longCombo.InitLongList(QString());
    longCombo.show();
    longCombo.EditBox().setFocus();
    table.Requests.clear();
    // Pressing the key must not fetch anything. The release starts the pause timer, and only its
    // timeout searches, so fast typing costs one request instead of one per letter.
    QTest::keyPress(&longCombo.EditBox(), Qt::Key_K);
    EXPECT_TRUE(table.Requests.empty());
    QTest::keyRelease(&longCombo.EditBox(), Qt::Key_K);
    ASSERT_TRUE(longCombo.KeyPauseTimer().isActive());
    // Fires the timer by hand, so the test does not wait for the real pause.
    QMetaObject::invokeMethod(&longCombo.KeyPauseTimer(), "timeout");
    EXPECT_EQ(table.Requests.size(), 1u);
    EXPECT_EQ(longCombo.Text(), QStringLiteral("KROW0000"));
}

TEST_F(ComboWidget, EnteringTheContainerGoesOnToTheMainCheckBoxOrTheEdit) {
    combo->SetMainCheckBoxCaption(QStringLiteral("&All"));
    // The check box sits on the left by default and so comes first when the combo gets the focus.
    // Once it is moved to the right, the edit comes first.
    combo->SetMainCheckBoxVisible(true);
    window->setFocus();
    combo->setFocus();
    // The focus may be handed on by a posted event, so pending events are run before the result is
    // read.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), &combo->MainCheckBox());
    combo->SetMainCheckBoxAlignment(TMainCheckBoxAlignment::calRight);
    window->setFocus();
    combo->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), Edit());
    EXPECT_GT(combo->MainCheckBox().parentWidget()->x(), combo->EditBox().x());
    std::string message;
    try {
        // 7 is not one of the alignments. The setter must refuse it with an exception; if it did
        // not, the message would stay empty and the check below would fail.
        combo->SetMainCheckBoxAlignment(static_cast<TMainCheckBoxAlignment>(7));
    } catch (const Exception& e) {
        message = e.Message().toStdString();
    }
    EXPECT_EQ(message, "Alignment not implemented");
}

TEST_F(ComboWidget, CaptionAndDataBelongToTheCombo) {
    combo->SetCaption(QStringLiteral("Clinic"));
    // The caption is read through the interface, as a caller that does not know the combo's class
    // would; property 1 returns it. The edit carries the same text as its accessible name.
    IKWDynamicProperty* property = combo;
    EXPECT_EQ(property->GetDynamicProperty(1), QStringLiteral("Clinic"));
    EXPECT_EQ(combo->EditBox().accessibleName(), QStringLiteral("Clinic"));
    // Counts its living instances through a reference, so the counter has to outlive the combo.
    // That is why the combo sits in an inner scope: when it ends, a count of 0 proves that the
    // combo deleted the data it was given.
    struct Counted : TObject {
        explicit Counted(int& Alive) : FAlive(Alive) { ++FAlive; }
        ~Counted() override { --FAlive; }
        int& FAlive;
    };
    int alive = 0;
    {
        TQLComboBox owner;
        owner.SetData(new Counted(alive));
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

} // namespace
