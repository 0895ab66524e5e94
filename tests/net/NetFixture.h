#pragma once

#include "broker/FakeSignonUi.h"
#include "broker/SignedOnBroker.h"
#include "support/HalvodProcess.h"
#include "support/TempSettings.h"

#include "common/MessageBox.h"
#include "platform/StringList.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// The call layer started as the program starts it, against a real halvod with the test
// procedures and the sign-on tests' users, signed on as ZZTEST,ONE; message boxes are answered
// and recorded, and the end of the program is recorded instead of ending the test.
class NetFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The sign-on window will be given the codes of ZZTEST,ONE, once.
    void TypeUserCodes();
    // ConnectAndSignOn with S= and P= of the server and the further words, as that user.
    bool Connect(const QStringList& Words = {});
    // The server's next Count calls of Procedure answer with the fault (EMPTY, ERROR or DROP).
    void Fault(const QString& Procedure, const QString& Kind, int Count);

    // The newest call-log entry.
    QStringList NewestEntry() const;

    TempSettings Settings;
    HalvodProcess Server{{"--testing", "--seed", kSignonTestSeed}};
    FakeSignonUi Ui;
    QStringList Boxes;         // "caption: text" of every message box, in order
    int BoxAnswer = mrOk;
    int Terminations = 0;

private:
    TMessageDialogPresenter FPreviousPresenter;
};
