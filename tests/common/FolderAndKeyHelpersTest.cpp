/*
 * Checks that folder paths come back with exactly one trailing separator, and that CanFocusSafely
 * accepts a control only while nothing prevents it from taking focus.
 */
#include "common/FolderHelpers.h"
#include "common/KeyboardHelpers.h"

#include "support/QtPrinters.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(FolderHelpers, FoldersEndWithOneSeparator) {
    for (const char* path : {"/tmp/x", "/tmp/x/"}) {
        QString p = path;
        AppendBackslash(p);
        EXPECT_EQ(p, "/tmp/x/");
    }
    EXPECT_TRUE(SpecialFolderPath(QStandardPaths::AppLocalDataLocation).endsWith('/'));
    EXPECT_TRUE(ProgramFilesPath().endsWith("/lib/"));
    EXPECT_EQ(ExeDriveProgramFiles(), "");
}

TEST(KeyboardHelpers, OnlyAShownEnabledFocusableControlCanBeFocusedSafely) {
    EXPECT_FALSE(CanFocusSafely(nullptr));
    QWidget form;
    auto* button = new QPushButton("OK", &form);
    EXPECT_FALSE(CanFocusSafely(button)); // the form is not shown
    form.show();
    EXPECT_TRUE(CanFocusSafely(button));
    button->setEnabled(false);
    EXPECT_FALSE(CanFocusSafely(button));
    button->setEnabled(true);
    // The button's own enabled state is true again by now; it is disabled only through its parent,
    // which has to count as well.
    form.setEnabled(false);
    EXPECT_FALSE(CanFocusSafely(button));
    form.setEnabled(true);
    button->setFocusPolicy(Qt::NoFocus);
    EXPECT_FALSE(CanFocusSafely(button));
}
