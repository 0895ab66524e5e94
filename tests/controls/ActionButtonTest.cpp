/*
 * Checks that a button tied to an action by FollowAction triggers it when clicked and takes over
 * its text, enabled state and check mark. Each test counts the triggered signals, which shows that
 * one click runs the action once.
 */
#include "controls/ActionButton.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(FollowAction, APressRunsTheActionOnceAndTheButtonFollowsItsState) {
    QAction action(QStringLiteral("&Show"));
    int runs = 0;
    QObject::connect(&action, &QAction::triggered, [&runs] { ++runs; });
    QPushButton button;
    FollowAction(&button, &action);
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    action.setEnabled(false);
    action.setText(QStringLiteral("&Hidden"));
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(button.text(), QStringLiteral("&Hidden"));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(runs, 1) << "disabled";
}

TEST(FollowAction, ACheckBoxAndItsCheckableActionAgree) {
    QAction action(QStringLiteral("For All &Patients"));
    action.setCheckable(true);
    action.setChecked(true);
    int runs = 0;
    QObject::connect(&action, &QAction::triggered, [&runs] { ++runs; });
    QCheckBox box;
    FollowAction(&box, &action);
    box.show();
    ASSERT_TRUE(box.isChecked());
    // Both start checked, so one click has to leave both unchecked. If the box and the action each
    // passed the toggle on to the other, the mark could flip back or runs could exceed 1.
    QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center());
    EXPECT_FALSE(action.isChecked());
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(runs, 1);
    // setChecked emits toggled but not triggered, so the box has to follow the state and not the
    // click.
    action.setChecked(true);
    EXPECT_TRUE(box.isChecked()) << "the box follows the action";
}

} // namespace
