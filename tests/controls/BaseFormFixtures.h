#pragma once

#include "support/FormPtr.h"

#include "access/KW508AccessibilityRouter.h"
#include "controls/fBase508Form.h"

#include "support/TempSettings.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// The base form's module started as the program starts it, with no screen-reader plug-in.
class BaseFormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        settings = std::make_unique<TempSettings>();
        InitBase508FormModule();
    }
    static void TearDownTestSuite() {
        FinalizeBase508FormModule();
        FinalizeAccessibilityRouter();
        settings.reset();
    }

    // Shown and active, so that it has the focus.
    static void Activate(QWidget* Form) {
        Form->show();
        QApplication::setActiveWindow(Form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
    }

    static inline std::unique_ptr<TempSettings> settings;
};
