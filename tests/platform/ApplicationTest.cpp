/*
 * Sends Qt events through the one shared application object and checks how it treats exceptions
 * escaping from slots, input hooks, Alt letters and the record of held keys. The exception handler
 * and the hooks live in that object, not in a test, so the fixture notes the token of each hook it
 * adds and takes everything back at the end. The application object must exist before the tests
 * run, since the widgets and queued calls depend on it.
 */
#include "platform/Application.h"
#include "platform/Exception.h"

#include "support/QtPrinters.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Keeps each test's handler and hooks to itself.
class ApplicationTest : public ::testing::Test {
protected:
    // The handler and hooks capture locals of the test body, which are gone by now, so no event
    // may reach them after this point.
    ~ApplicationTest() override {
        Application()->OnException = nullptr;
        // A test may have removed a token itself, so this can be the second removal of the same
        // one.
        for (const int token : tokens)
            Application()->RemoveInputHook(token);
    }
    int AddHook(TApplication::TInputHook hook) {
        tokens.push_back(Application()->AddInputHook(std::move(hook)));
        return tokens.back();
    }
    std::vector<int> tokens;
};

QString MessageOf(const std::exception_ptr& e) {
    try {
        // An exception_ptr can only be read by throwing it again; a type that matches neither
        // clause passes on to the caller.
        std::rethrow_exception(e);
    } catch (const Exception& x) {
        return x.Message();
    } catch (const std::exception& x) {
        return QString::fromUtf8(x.what());
    }
}

} // namespace

TEST_F(ApplicationTest, AnExceptionFromASlotReachesTheExceptionEventAndTheProgramGoesOn) {
    QStringList caught;
    QList<QObject*> senders;
    Application()->OnException = [&](QObject* sender, std::exception_ptr e) {
        senders.append(sender);
        caught.append(MessageOf(e));
    };
    QObject page;
    int calls = 0;
    const auto save = [&] {
        // Only the first run throws; the second, already queued, shows that events are still
        // delivered afterwards.
        if (++calls == 1)
            throw Exception("Save failed");
    };
    QMetaObject::invokeMethod(&page, save, Qt::QueuedConnection);
    QMetaObject::invokeMethod(&page, save, Qt::QueuedConnection);
    QTimer::singleShot(0, [] { throw std::runtime_error("Timer failed"); });
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    QCoreApplication::processEvents();
    EXPECT_EQ(caught, (QStringList{"Save failed", "Timer failed"}));
    EXPECT_EQ(senders.value(0), &page);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(timerRan);
}

TEST_F(ApplicationTest, AnExceptionFromTheExceptionEventIsNotLetThrough) {
    int handled = 0;
    Application()->OnException = [&](QObject*, std::exception_ptr) {
        ++handled;
        throw Exception("handler failed");
    };
    bool shown = false;
    // The fallback shows a message box; close it as soon as it is up.
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            shown = true;
            box->close();
        }
    });
    // The call returns only once the box is closed, so the closing timer has to be set beforehand
    // and fires inside the box's own event loop.
    Application()->HandleException(nullptr, std::make_exception_ptr(Exception("first")));
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(shown);
}

TEST_F(ApplicationTest, InputHooksSeeEachKeyAndClickOnceBeforeTheControl) {
    QStringList seen;
    QLineEdit edit;
    edit.show();
    AddHook([&](QObject* receiver, const QEvent* e) {
        // The text is read inside the hook: if it is still empty, the edit has not handled the key
        // yet.
        if (e->type() == QEvent::KeyPress)
            seen.append(QStringLiteral("key %1 before text '%2'").arg(static_cast<const QKeyEvent*>(e)->key()).arg(edit.text()));
        else if (e->type() == QEvent::MouseButtonPress)
            seen.append("press");
    });
    QTest::keyPress(&edit, Qt::Key_A);
    QTest::mouseClick(&edit, Qt::LeftButton);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("key %1 before text ''").arg(Qt::Key_A), "press"}));
}

TEST_F(ApplicationTest, AHookThatRemovesItselfAndAnotherIsToldOnceAndTheOtherNotAtAll) {
    QLineEdit edit;
    edit.show();
    QStringList seen;
    int second = 0;
    // Both tokens are captured by reference because neither is known when the lambda is built;
    // they are read when the key arrives.
    const int first = AddHook([&](QObject*, const QEvent* e) {
        if (e->type() != QEvent::KeyPress)
            return;
        seen.append("first");
        Application()->RemoveInputHook(first);
        Application()->RemoveInputHook(second);
    });
    second = AddHook([&](QObject*, const QEvent*) { seen.append("second"); });
    QTest::keyClick(&edit, Qt::Key_B);
    QTest::keyClick(&edit, Qt::Key_B);
    EXPECT_EQ(seen, QStringList{"first"});
}

TEST_F(ApplicationTest, AnAltLetterNoMnemonicClaimsTypesNothingButAMnemonicStillWorks) {
    QWidget window;
    auto* memo = new QTextEdit(&window);
    auto* edit = new QLineEdit(&window);
    // The ampersand makes Alt+X this button's mnemonic, while no control here claims Alt+E.
    auto* button = new QPushButton(QStringLiteral("E&xit"), &window);
    window.show();
    QApplication::setActiveWindow(&window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    for (QWidget* field : {static_cast<QWidget*>(memo), static_cast<QWidget*>(edit)}) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_E, Qt::AltModifier);
        QTest::keyClick(field, Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier);
        // Of the three clicks only this one, without Alt, may type, so each field ends with a
        // single e.
        QTest::keyClick(field, Qt::Key_E);
    }
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("e"));
    EXPECT_EQ(edit->text(), QStringLiteral("e"));
    button->setEnabled(false);
    QTest::keyClick(memo, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("e")) << "a disabled button's mnemonic claims nothing";
    button->setEnabled(true);
    QTest::keyClick(memo, Qt::Key_X, Qt::AltModifier);
    // A mnemonic clicks the button through a short timed animation, so the count has to be waited
    // for.
    QTRY_COMPARE(clicks, 1);
}

TEST_F(ApplicationTest, KeysReadAsDownFromPressToRelease) {
    QLineEdit edit;
    edit.show();
    QTest::keyPress(&edit, Qt::Key_Tab);
    EXPECT_TRUE(Application()->KeyDown(Qt::Key_Tab));
    QTest::keyRelease(&edit, Qt::Key_Tab);
    EXPECT_FALSE(Application()->KeyDown(Qt::Key_Tab));

    QTest::keyPress(&edit, Qt::Key_Shift);
    // Shift gets no release event here; the deactivation alone has to clear it.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &deactivate);
    EXPECT_FALSE(Application()->KeyDown(Qt::Key_Shift)); // released where we cannot see it
}
