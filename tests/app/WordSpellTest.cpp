// The spelling and grammar check with the real dictionaries, its dialog answered on the
// offscreen platform.
#include "ModalAnswers.h"

#include "app/TextCheckRun.h"
#include "app/TextChecker.h"
#include "app/fSpellCheck.h"
#include "app/fWordNotify.h"
#include "app/uWordSpell.h"

#include "common/MessageBox.h"
#include "controls/BaseFormFixtures.h"
#include "support/QtPrinters.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace {

// Swaps in a message box presenter and a dictionary loader that record what happens, so the tests
// can compare box texts and count loads.
class WordSpellTest : public BaseFormTest {
protected:
    void SetUp() override {
        FPreviousPresenter = SetMessageDialogPresenter([this](TMessageDialog& Dialog) {
            Boxes += Dialog.windowTitle() + ": " + Dialog.Message();
            return static_cast<int>(mrOk);
        });
        // Each test loads for itself, and counts its loads.
        FPreviousLoader = SetTextCheckerLoader([this] {
            // Counted before the load is attempted, so a load that finds no dictionary counts too.
            ++Loads;
            return LoadTextChecker(Language);
        });
    }
    void TearDown() override {
        // Both replacements capture this fixture, so the previous functions must be back before it
        // is destroyed; a later call would otherwise reach a dead object.
        SetTextCheckerLoader(FPreviousLoader);
        SetMessageDialogPresenter(FPreviousPresenter);
    }

    // Searches the application's top-level windows, so the test needs no pointer to the notice. A
    // notice that exists but is hidden does not count.
    static bool NoticeShown() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmWordNotify*>(w) && w->isVisible())
                return true;
        return false;
    }

    // The loader reads this when it runs, not in SetUp, so a test can change it any time before
    // its first check.
    QString Language = QStringLiteral("en_US");
    QStringList Boxes;
    int Loads = 0;

private:
    TMessageDialogPresenter FPreviousPresenter;
    TTextCheckerLoader FPreviousLoader;
};

// What a run flags, each item ignored in turn.
QStringList Flagged(const QString& Text, bool Spell) {
    // Declared before the run that is built on it, so it is destroyed after the run.
    const std::unique_ptr<ITextChecker> checker = LoadTextChecker();
    if (!checker)
        return {"no dictionaries"};
    // The last argument picks the check: true for spelling, false for grammar.
    TTextCheckRun run(*checker, Text, Spell);
    QStringList flagged;
    // Next stops at an item and returns true until nothing is left. Each item has to be answered,
    // here with Ignore, before going on.
    while (run.Next()) {
        flagged += run.Flagged();
        run.Ignore();
    }
    return flagged;
}

} // namespace

TEST(TextCheckRun, AbbreviationsWordsWithDigitsAndAddressesAreNotFlagged) {
    // Only the last word is a plain misspelling. "BP" is an abbreviation, "x2" has a digit, and
    // the rest are addresses, paths or words joined by a slash.
    EXPECT_EQ(Flagged("BP x2 a@b.org http://h/x www.example.org /home/notes C:\\notes\\a.txt notes/plan.txt "
                      "and/or recieved",
                      true),
              QStringList{"recieved"});
}

TEST(TextCheckRun, UnknownWordsAreFlaggedInOrderAndAlwaysGetSuggestions) {
    const std::unique_ptr<ITextChecker> checker = LoadTextChecker();
    ASSERT_TRUE(checker);
    TTextCheckRun run(*checker, "Teh patient's mood was stabel today.", true);
    ASSERT_TRUE(run.Next());
    EXPECT_EQ(run.Flagged(), "Teh");
    EXPECT_TRUE(run.Suggestions().contains("The"));
    // Change rewrites the run's own copy of the text, which Text() returns at the end. "patient's"
    // lies between the two errors and is not flagged.
    run.Change("The");
    ASSERT_TRUE(run.Next());
    EXPECT_EQ(run.Flagged(), "stabel");
    EXPECT_TRUE(run.Suggestions().contains("stable"));
    run.Change("stable");
    EXPECT_FALSE(run.Next());
    EXPECT_EQ(run.Text(), "The patient's mood was stable today.");
}

TEST(TextCheckRun, IgnoreAllPassesTheWordForTheRestOfTheCheck) {
    const std::unique_ptr<ITextChecker> checker = LoadTextChecker();
    ASSERT_TRUE(checker);
    TTextCheckRun run(*checker, "zorbic and zorbic, then flimp.", true);
    ASSERT_TRUE(run.Next());
    // Answers both occurrences of "zorbic" at once, so the next stop is "flimp".
    run.IgnoreAll();
    ASSERT_TRUE(run.Next());
    EXPECT_EQ(run.Flagged(), "flimp");
}

TEST(TextCheckRun, TheGrammarCheckOffersAFragmentAndPassesWholeSentences) {
    // The fragment is flagged as a whole sentence, full stop included. The blank line shows that a
    // following paragraph is checked as well.
    EXPECT_EQ(Flagged("The patient went home. Because of the rain.\n\nShe slept well.", false),
              QStringList{"Because of the rain."});
}

TEST_F(WordSpellTest, AWordChangedToASuggestionCompletesTheCheck) {
    // The scripted answer has to be in place before WordSpellCheck opens the dialog, because that
    // call returns only when the dialog is done.
    const TModalWindowAnswers<TfrmSpellCheck> answers({[](TfrmSpellCheck& Dialog) {
        const QList<QListWidgetItem*> found = Dialog.lstSuggestions->findItems("received", Qt::MatchExactly);
        // A failed ASSERT leaves only this lambda, not the test, and then no button is clicked.
        ASSERT_FALSE(found.isEmpty());
        Dialog.lstSuggestions->setCurrentItem(found.first());
        // Selecting a suggestion copies it into the edit field, and the context box keeps the
        // flagged word selected. Change then uses the field's text.
        EXPECT_EQ(Dialog.edtChange->text(), "received");
        EXPECT_EQ(Dialog.memContext->textCursor().selectedText(), "recieved");
        QTest::mouseClick(Dialog.cmdChange, Qt::LeftButton);
    }});
    QString text = "The group recieved education.";
    EXPECT_TRUE(WordSpellCheck(text, true));
    EXPECT_EQ(text, "The group received education.");
    EXPECT_EQ(Boxes, QStringList{"Spell Check: The spelling check is complete."});
}

TEST_F(WordSpellTest, CancelKeepsTheText) {
    const TModalWindowAnswers<TfrmSpellCheck> answers({[](TfrmSpellCheck& Dialog) {
        // A replacement is typed first, to show that Cancel drops it and that no completion box
        // follows.
        Dialog.edtChange->setText("received");
        QTest::mouseClick(Dialog.cmdCancel, Qt::LeftButton);
    }});
    QString text = "The group recieved education.";
    EXPECT_FALSE(WordSpellCheck(text, true));
    EXPECT_EQ(text, "The group recieved education.");
    EXPECT_TRUE(Boxes.isEmpty());
}

TEST_F(WordSpellTest, TheUserRewritesASentenceThatDoesNotLink) {
    const TModalWindowAnswers<TfrmSpellCheck> answers({[](TfrmSpellCheck& Dialog) {
        EXPECT_EQ(Dialog.edtChange->text(), "Because of the rain.");
        // Ignore All is offered for words only, so the grammar check hides it.
        EXPECT_TRUE(Dialog.cmdIgnoreAll->isHidden());
        // The typed sentence replaces the whole flagged one, while the sentence before it stays as
        // it was.
        Dialog.edtChange->setText("He stayed because of the rain.");
        QTest::mouseClick(Dialog.cmdChange, Qt::LeftButton);
    }});
    QString text = "The patient went home. Because of the rain.";
    EXPECT_TRUE(WordSpellCheck(text, false));
    EXPECT_EQ(text, "The patient went home. He stayed because of the rain.");
    EXPECT_EQ(Boxes, QStringList{"Grammar Check: The grammar check is complete."});
}

TEST_F(WordSpellTest, TwoChecksLoadTheDictionariesOnceAndNothingToFlagIsComplete) {
    QString text = "The patient went home.";
    EXPECT_TRUE(WordSpellCheck(text, true));
    EXPECT_TRUE(WordSpellCheck(text, false));
    // The grammar check reuses what the spelling check loaded. The two boxes are the completion
    // messages, one for each check.
    EXPECT_EQ(Loads, 1);
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(Boxes.size(), 2);
}

TEST_F(WordSpellTest, NoDictionaryGivesFalseAndLeavesNoNotice) {
    // Set before the first check, so the loader finds no dictionary for this language.
    Language = "xx_XX";
    QString text = "The group recieved education.";
    EXPECT_FALSE(WordSpellCheck(text, true));
    EXPECT_FALSE(WordSpellCheck(text, true));
    EXPECT_EQ(Loads, 2) << "a failed load is tried again";
    EXPECT_EQ(text, "The group recieved education.");
    EXPECT_FALSE(NoticeShown());
    EXPECT_TRUE(Boxes.isEmpty());
}
