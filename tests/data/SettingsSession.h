#pragma once

#include "support/HalvodProcess.h"
#include "support/TempSettings.h"

#include <QStringList>
#include <gtest/gtest.h>

// The two users of settings-seed.json, as "ACCESS;VERIFY".
inline const QString kDeveloper = QStringLiteral("TESTDEV1;TESTDEV1!A");  // 301, may read the symbol table
inline const QString kClinician = QStringLiteral("TESTCLN2;TESTCLN2!B"); // 302

// The call layer signed on silently to a halvod of the settings tests' own seed, with the test
// procedures; message boxes are recorded instead of shown. The shared broker goes with it.
class SettingsSession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Signs the call layer on again, to the same server, as another user.
    void SignOnAs(const QString& Codes);
    // The names of the procedures called since the call log held Mark entries.
    QStringList CallsSince(int Mark) const;
    int CallLogMark() const;

    TempSettings Settings;
    HalvodProcess Server{{"--testing", "--seed", SETTINGS_SEED_PATH}};
    QStringList Boxes;
};
