/*
 * Checks how MB_ flags become a dialog layout, and how the dialog looks, takes input and answers.
 * ScriptedDialogs installs a presenter that receives the dialog ShowMessageBox has built; Present
 * shows it, lets the test act on it and returns its result, which ShowMessageBox passes on. The
 * presenter, the screen reader decision and the main form are global, so scoped objects or
 * explicit resets restore them and tests do not influence each other.
 */
#include "common/MessageBox.h"
#include "common/ScreenReader.h"

#include "support/QtPrinters.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimerEvent>
#include <gtest/gtest.h>

namespace {

using enum TMsgDlgBtn;
using enum TMsgDlgType;

// Puts a presenter in place for one test and the previous one back after it.
class ScriptedDialogs {
public:
    // Setting a presenter returns the one it replaces, which is kept for the destructor. Nested
    // uses therefore unwind in the right order.
    explicit ScriptedDialogs(TMessageDialogPresenter presenter)
        : FPrevious(SetMessageDialogPresenter(std::move(presenter))) {}
    ~ScriptedDialogs() { SetMessageDialogPresenter(FPrevious); }

private:
    TMessageDialogPresenter FPrevious;
};

// Decides the screen reader for one test and leaves the decision open again after it.
class ScreenReaderDecided {
public:
    explicit ScreenReaderDecided(bool active) { SetScreenReaderDecision(active); }
    ~ScreenReaderDecided() { SetScreenReaderDecision(std::nullopt); }
};

// Shows the dialog, waits until it is active, and lets the test look at it and answer.
int Present(TMessageDialog& dialog, const std::function<void(TMessageDialog&)>& act) {
    dialog.show();
    // Focus checks and key presses depend on the window being active, so the action must not run
    // before that.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    act(dialog);
    return dialog.result();
}

// Delivers the tick directly, so a test need not wait for the interval. The event has to carry the
// timer's own id, because QTimer ignores ticks with another one.
void FireTimer(QTimer* timer) {
    QTimerEvent tick(timer->timerId());
    QCoreApplication::sendEvent(timer, &tick);
}

} // namespace

TEST(MessageBox, FlagsChooseKindButtonsAndDefault) {
    struct Case {
        int flags;
        TMsgDlgType kind;
        TMsgDlgButtons buttons;
        TMsgDlgBtn byDefault;
    };
    // A default flag that points past the last button falls back to the first: MB_YESNO with
    // MB_DEFBUTTON3 gives Yes. Without an icon flag the kind is mtCustom.
    const Case cases[] = {
        {0, mtCustom, {mbOK}, mbOK},
        {MB_OKCANCEL | MB_ICONINFORMATION, mtInformation, {mbOK, mbCancel}, mbOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, mtCustom, {mbOK, mbCancel}, mbCancel},
        {MB_ABORTRETRYIGNORE | MB_ICONERROR, mtError, {mbAbort, mbRetry, mbIgnore}, mbAbort},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, mtCustom, {mbAbort, mbRetry, mbIgnore}, mbRetry},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, mtCustom, {mbAbort, mbRetry, mbIgnore}, mbIgnore},
        {MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON3, mtWarning, {mbYes, mbNo, mbCancel}, mbCancel},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, mtConfirmation, {mbYes, mbNo}, mbNo},
        {MB_YESNO | MB_DEFBUTTON3, mtCustom, {mbYes, mbNo}, mbYes}, // there is no third button
        {MB_RETRYCANCEL | MB_DEFBUTTON2, mtCustom, {mbRetry, mbCancel}, mbCancel},
        {6, mtCustom, {mbOK}, mbOK}, // no buttons named: OK rather than a box that cannot close
        {7 | 80, mtCustom, {mbOK}, mbOK},
    };
    for (const Case& c : cases) {
        const TMessageBoxLayout layout = MessageBoxLayout(c.flags);
        EXPECT_EQ(layout.DlgType, c.kind) << c.flags;
        EXPECT_EQ(layout.Buttons, c.buttons) << c.flags;
        EXPECT_EQ(layout.DefaultButton, c.byDefault) << c.flags;
    }
}

TEST(MessageBox, TheDialogShowsTheLayoutAndAnswersWithTheButtonPressed) {
    struct Case {
        int flags;
        QStringList captions;
        QString defaultCaption;
        bool icon;
        TMsgDlgBtn press;
        int result;
    };
    // The results are the usual Windows button codes: 1 for OK, 4 for Retry, 5 for Ignore and 7
    // for No. MB_RETRYCANCEL shows Cancel before Retry, yet Retry remains the default, so the
    // default does not simply follow the shown order.
    const Case cases[] = {
        {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, {"&Yes", "&No"}, "&No", true, mbNo, 7},
        {0, {"OK"}, "OK", false, mbOK, 1},
        {MB_RETRYCANCEL | MB_ICONERROR, {"Cancel", "&Retry"}, "&Retry", true, mbRetry, 4},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {"&Abort", "&Retry", "&Ignore"}, "&Ignore", false, mbIgnore, 5},
    };
    for (const Case& c : cases) {
        ScriptedDialogs scripted([&](TMessageDialog& dialog) {
            return Present(dialog, [&](TMessageDialog& d) {
                QStringList captions;
                for (const TMsgDlgBtn b : d.Buttons())
                    captions.append(d.Button(b)->text());
                EXPECT_EQ(captions, c.captions) << c.flags;
                EXPECT_EQ(d.DefaultButton()->text(), c.defaultCaption) << c.flags;
                // The default button must really hold the focus, not merely be marked as default.
                EXPECT_EQ(QApplication::focusWidget(), d.DefaultButton()) << c.flags;
                EXPECT_EQ(d.findChild<QLabel*>("Image") != nullptr, c.icon) << c.flags;
                EXPECT_EQ(d.windowTitle(), "Caption");
                QTest::mouseClick(d.Button(c.press), Qt::LeftButton);
            });
        });
        EXPECT_EQ(ShowMessageBox("Text", "Caption", c.flags), c.result) << c.flags;
    }
}

TEST(MessageBox, EnterAnswersWithTheDefaultAndEscapeOnlyWhereThereIsACancel) {
    struct Case {
        int flags;
        Qt::Key key;
        int result;
    };
    // Escape answers 2 where there is a Cancel button and 1 where OK is the only one. With Yes and
    // No it does nothing, so the dialog stays visible and its result stays 0.
    const Case cases[] = {
        {MB_YESNO | MB_DEFBUTTON2, Qt::Key_Return, 7},
        {MB_YESNOCANCEL, Qt::Key_Escape, 2},
        {MB_OK, Qt::Key_Escape, 1},
        {MB_YESNO, Qt::Key_Escape, 0}, // stays open: neither answer may be assumed
    };
    for (const Case& c : cases) {
        ScriptedDialogs scripted([&](TMessageDialog& dialog) {
            return Present(dialog, [&](TMessageDialog& d) {
                // The key goes to whatever has the focus, as it would from a keyboard, not to a
                // button picked by the test.
                QTest::keyClick(QApplication::focusWidget(), c.key);
                EXPECT_EQ(d.isVisible(), c.result == 0) << c.flags;
            });
        });
        EXPECT_EQ(ShowMessageBox("Text", "Caption", c.flags), c.result) << c.flags;
    }
}

TEST(MessageBox, MessagesAreShownAsPlainText) {
    // The dialog is only inspected here, never shown, and the presenter returns an answer of its
    // own.
    ScriptedDialogs scripted([](TMessageDialog& d) {
        EXPECT_EQ(d.findChild<QLabel*>("Message")->textFormat(), Qt::PlainText);
        // The tags must stay visible as typed, and the CR LF pair arrives as a single line feed.
        EXPECT_EQ(d.findChild<QLabel*>("Message")->text(), "<b>line one</b>\nline two");
        return 1;
    });
    ShowMessageBox("<b>line one</b>\r\nline two", "Error", MB_ICONERROR);
}

TEST(MessageBox, WithAScreenReaderTheMessageIsReadFirstAndFocusMovesOnToTheButton) {
    ScreenReaderDecided reader(true);
    ScriptedDialogs scripted([](TMessageDialog& dialog) {
        return Present(dialog, [](TMessageDialog& d) {
            // The caption passed in is Warning; the word Dialog is added when a screen reader is
            // active.
            EXPECT_EQ(d.windowTitle(), "Warning Dialog");
            auto* spoken = qobject_cast<QLabel*>(QApplication::focusWidget());
            ASSERT_NE(spoken, nullptr);
            EXPECT_EQ(spoken->text(), "Save the note?");
            // The focused label lies above the top edge of its parent, so it can be read out
            // without being seen.
            EXPECT_LT(spoken->geometry().bottom(), 0);

            auto* timer = spoken->findChild<QTimer*>();
            ASSERT_TRUE(timer && timer->isActive());
            EXPECT_EQ(timer->interval(), 500);
            FireTimer(timer);
            // The tick moves the focus to the default button and must also stop the timer, or it
            // would keep taking the focus back.
            EXPECT_FALSE(timer->isActive());
            EXPECT_EQ(QApplication::focusWidget(), d.DefaultButton());

            spoken->setFocus();
            // MB_DEFBUTTON2 makes No the default, so the space bar on the label has to end the
            // dialog with 7.
            QTest::keyClick(spoken, Qt::Key_Space); // clicks the button it stands for
        });
    });
    EXPECT_EQ(ShowMessageBox("Save the note?", "Warning", MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING), 7);
}

TEST(MessageBox, ShowMessageIfShowsOnlyWhenTheConditionHolds) {
    int shown = 0;
    ScriptedDialogs scripted([&](TMessageDialog& d) {
        ++shown;
        EXPECT_EQ(d.Buttons(), QList<TMsgDlgBtn>{mbOK});
        return 1;
    });
    EXPECT_FALSE(ShowMessageIf(false, "Text", "Caption"));
    EXPECT_TRUE(ShowMessageIf(true, "Text", "Caption"));
    // Both calls are counted, so 1 means that the false condition never reached the presenter.
    EXPECT_EQ(shown, 1);
}

TEST(MessageBox, TheDialogTakesTheMainWindowsFontSize) {
    TForm main(nullptr);
    QFont font = main.font();
    font.setPointSize(17);
    main.setFont(font);
    SetMainForm(&main);
    int size = 0;
    {
        // The inner block puts the previous presenter back before the main form is cleared.
        ScriptedDialogs scripted([&](TMessageDialog& d) {
            size = d.font().pointSize();
            return 1;
        });
        ShowMessageBox("Text", "Caption", MB_OK);
    }
    SetMainForm(nullptr);
    EXPECT_EQ(size, 17);
}

TEST(MessageBox, StatusTextGoesToTheMainWindowWhenThereIsOne) {
    struct MainWindow : TForm {
        MainWindow() : TForm(nullptr) {}
        // LParam carries the address of a QString, so the text is copied into the list while the
        // message is being handled.
        void HandleMessage(TMessageEvent& m) override {
            if (m.Msg == UM_STATUSTEXT)
                texts.append(*reinterpret_cast<const QString*>(m.LParam));
        }
        QStringList texts;
    } main;
    // With no main form set, the call has to return quietly; the text must not turn up later in
    // the list.
    ShowStatusText("before the main window");
    SetMainForm(&main);
    ShowStatusText("QLWU USERINFO");
    SetMainForm(nullptr);
    EXPECT_EQ(main.texts, QStringList{"QLWU USERINFO"});
}
