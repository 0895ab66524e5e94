/*
 * Drives the About box both as a splash without buttons and as a modal box, and compares what it
 * shows with the version resource and the checksum of the running program. ShowSplash, ShowAbout
 * and HideSplash work on one shared box that AboutBox returns, and the tests hold it in a QPointer
 * to see when it is freed. A modal box blocks its caller until it closes, so those tests first
 * register a handler that checks and closes the box, then show it.
 */
#include "ModalAnswers.h"

#include "app/fQV_About.h"

#include "common/Crc32.h"
#include "platform/VersionResource.h"

#include "controls/BaseFormFixtures.h"
#include "support/QtPrinters.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTextEdit>
#include <algorithm>

namespace {

using AboutTest = BaseFormTest;

struct TLabelCase {
    // Label is the object name findChild looks for, and Key the name of the version value that
    // label must show.
    const char* Label;
    const char* Key;
};

const TLabelCase LabelCases[] = {
    {"lblCompanyName", "CompanyName"},
    {"lblProductName", "ProductName"},
    {"lblComments", "Comments"},
    {"lblInternalName", "InternalName"},
    {"lblOriginalFileName", "OriginalFilename"},
    {"lblFileDescription", "FileDescription"},
};

} // namespace

TEST_F(AboutTest, ShowsTheExecutablesVersionInformationAndItsCRC) {
    const auto about = NewForm<TfrmAbout>();
    EXPECT_EQ(about->windowTitle(), "About Quorvel/Encounters");
    for (const TLabelCase& c : LabelCases) {
        const auto* label = about->findChild<QLabel*>(QString::fromLatin1(c.Label));
        // Stops the test here, since the next lines use the pointer.
        ASSERT_NE(label, nullptr) << c.Label;
        EXPECT_EQ(label->text(), ExecutableVersionValue(QString::fromLatin1(c.Key))) << c.Label;
        // Without this, a value missing from the resource would pass, as both sides would be
        // empty.
        EXPECT_FALSE(label->text().isEmpty()) << c.Label;
    }
    // Filled like the others but not shown, which is why the Tab test leaves it out.
    EXPECT_TRUE(about->lblFileDescription->isHidden());

    const uint32_t crc = CRC32ForFile(QCoreApplication::applicationFilePath());
    // Zero is ruled out first, so that a label full of zeros can't pass by agreeing with a zero
    // computed here.
    ASSERT_NE(crc, 0u);
    EXPECT_TRUE(QRegularExpression("^CRC: [0-9A-F]{8}$").match(about->lblCrc->text()).hasMatch())
        << about->lblCrc->text().toStdString();
    // The first five characters are "CRC: ", so "CRC: 0012ABCD" leaves "0012ABCD", read as a
    // hexadecimal number.
    EXPECT_EQ(about->lblCrc->text().mid(5).toUInt(nullptr, 16), crc);
}

TEST_F(AboutTest, TheLegalTextEndsWithTheAccessibilityStatementAndCannotBeEdited) {
    const auto about = NewForm<TfrmAbout>();
    const QString text = about->memLegal->toPlainText();
    EXPECT_TRUE(text.startsWith(ExecutableVersionValue("LegalCopyright") + "\n\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Section 508 of the Rehabilitation Act of 1973")) << text.toStdString();
    EXPECT_TRUE(text.contains("local help desk")) << text.toStdString();
    EXPECT_TRUE(about->memLegal->isReadOnly());
    EXPECT_FALSE(about->memLegal->textCursor().hasSelection());
    EXPECT_TRUE(about->memLegal->textCursor().atEnd());
    // Width 0 hides the caret, although the memo can take the focus.
    EXPECT_EQ(about->memLegal->cursorWidth(), 0);

    // The box must be active for the memo to get the focus; then real key presses show that typing
    // leaves the text as it was.
    Activate(about.get());
    about->memLegal->setFocus();
    QTest::keyClicks(about->memLegal, "typed");
    EXPECT_EQ(about->memLegal->toPlainText(), text);
}

TEST_F(AboutTest, TabReachesEveryLineOfTheBoxAndTheButton) {
    const auto about = NewForm<TfrmAbout>();
    about->SetMode("ABOUT");
    Activate(about.get());
    const QList<QWidget*> expected = {about->lblCompanyName, about->lblProductName, about->lblComments,
                                      about->lblInternalName, about->lblOriginalFileName, about->lblCrc,
                                      about->memLegal, about->btnOK};
    QSet<QWidget*> reached;
    // Two presses per expected control, 16 in all, because the starting point is not fixed and
    // other stops may lie between. The set ignores repeats.
    for (int i = 0; i < 2 * expected.size(); ++i) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        reached.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (QWidget* control : expected)
        EXPECT_TRUE(reached.contains(control)) << control->objectName().toStdString();
}

namespace {

enum class TClose { Escape, EscapeInTheMemo, ClickOK };

struct TCloseCase {
    const char* Name;
    TClose Close;
};

// GoogleTest finds this by the type's namespace and prints the case's name instead of its raw
// bytes, so it must stay in the same namespace as TCloseCase.
void PrintTo(const TCloseCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

const TCloseCase CloseCases[] = {
    {"Esc", TClose::Escape},
    {"Esc in the legal text", TClose::EscapeInTheMemo},
    {"OK", TClose::ClickOK},
};

class AboutBoxCloses : public AboutTest, public ::testing::WithParamInterface<TCloseCase> {};

} // namespace

TEST_P(AboutBoxCloses, WithOK) {
    const TCloseCase& c = GetParam();
    const auto about = NewForm<TfrmAbout>();
    about->SetMode("ABOUT");
    // Must exist before ShowModal, which returns once the handler has closed the box.
    const TModalWindowAnswers<TfrmAbout> answers({[&c](TfrmAbout& Box) {
        switch (c.Close) {
        case TClose::Escape:
            QTest::keyClick(Box.btnOK, Qt::Key_Escape);
            break;
        case TClose::EscapeInTheMemo:
            // Sent to the memo itself, which gets the key before the box does, so the box must
            // still see it.
            QTest::keyClick(Box.memLegal, Qt::Key_Escape);
            break;
        case TClose::ClickOK:
            QTest::mouseClick(Box.btnOK, Qt::LeftButton);
            break;
        }
    }});
    // Escape gives the same result as the button, in the memo too.
    EXPECT_EQ(about->ShowModal(), mrOk);
    EXPECT_FALSE(about->isVisible());
}

INSTANTIATE_TEST_SUITE_P(About, AboutBoxCloses, ::testing::ValuesIn(CloseCases));

TEST_F(AboutTest, TheSplashHasNoBorderNoButtonsAndIgnoresEsc) {
    ShowSplash();
    const QPointer<TfrmAbout> splash = AboutBox();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->Mode(), "SPLASH");
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(splash->btnOK->isVisible());
    const QList<QPushButton*> buttons = splash->findChildren<QPushButton*>();
    // Looks at every push button in the box, so one added later can't show up on the splash
    // unnoticed.
    EXPECT_TRUE(std::none_of(buttons.begin(), buttons.end(), [](const QPushButton* b) { return b->isVisible(); }));

    QTest::keyClick(splash->memLegal, Qt::Key_Escape);
    EXPECT_TRUE(splash->isVisible());

    ShowSplash(); // made once
    // The second call must reuse the first box, not put another on top.
    EXPECT_EQ(AboutBox(), splash);
    HideSplash();
    EXPECT_EQ(splash, nullptr);
    EXPECT_EQ(AboutBox(), nullptr);
    HideSplash(); // none left: nothing happens
}

TEST_F(AboutTest, TheSplashBecomesTheAboutBoxWithItsButtonPanelAndBorderBack) {
    // Measured on a box of its own, which is gone before the splash is made, so the two don't mix.
    const int aboutHeight = [] {
        const auto about = NewForm<TfrmAbout>();
        about->SetMode("ABOUT");
        return about->height();
    }();
    ShowSplash();
    const QPointer<TfrmAbout> box = AboutBox();
    ASSERT_NE(box, nullptr);
    // Without its button panel the splash is shorter by exactly the panel's height, and the About
    // box below must grow back by the same amount.
    EXPECT_EQ(box->height(), aboutHeight - box->pnlBottom->height());

    const TModalWindowAnswers<TfrmAbout> answers({[&](TfrmAbout& Shown) {
        // The box shown is the splash itself, changed in place.
        EXPECT_EQ(&Shown, box.data());
        EXPECT_EQ(Shown.Mode(), "ABOUT");
        EXPECT_FALSE(Shown.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(Shown.btnOK->isVisible());
        EXPECT_EQ(Shown.height(), aboutHeight);
        QTest::keyClick(Shown.btnOK, Qt::Key_Escape);
    }});
    ShowAbout();
    // Proves that the handler ran; otherwise none of its checks would have counted.
    EXPECT_EQ(answers.Shown(), 1);
    EXPECT_EQ(box, nullptr); // freed once closed
    EXPECT_EQ(AboutBox(), nullptr);
}
