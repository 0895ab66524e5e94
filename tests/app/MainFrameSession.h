#pragma once
#include "support/HalvodProcess.h"
#include "support/TempSettings.h"

#include "app/fQV_MainFrame.h"

class TfrmQVEncounter;

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <memory>

// One halvod with the demo data for the whole program and the call layer signed on to it as the
// demo provider; each test gets a main window made as the program makes it, shown offscreen, and
// answers the message boxes as scripted.
class MainFrameSession : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    // The same on a seed of the test's own, signed on as another demo user.
    static void SetUpSession(const QString& SeedPath, const QString& DemoUser);
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The main window, made now; the previous one is freed.
    TfrmQVMainFrame& MakeMainFrame();
    // Two demo patients in the group, as the selection page adds them.
    static void AddGroupPatients();
    // A new main window with these patients as the group at the group therapy clinic, on the
    // group note page that "Create Group Note" opened.
    TfrmQVEncounter& OpenGroupAtClinic(const QStringList& DFNs);

    static inline std::unique_ptr<TempSettings> settings;
    static inline std::unique_ptr<HalvodProcess> server;
    TfrmQVMainFrame* mainFrame = nullptr;
    // Caption + ": " + text of every box shown.
    QStringList Boxes;
    // The answer by caption; OK for the others.
    std::map<QString, int> Answers;
    // Runs while a box is shown, before it is answered; given its caption.
    std::function<void(const QString& Caption)> WhileShown;
    int Terminations = 0;
};
