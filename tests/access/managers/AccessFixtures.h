#pragma once

#include "support/FormPtr.h"

#include "access/RecordingPlugIn.h"

#include "access/managers/KW508AccessibilityManager.h"
#include "controls/fBase508Form.h"

#include "support/TempSettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class TCaptionListView;

// A form with a labelled edit, a button, a panel and a list view.
class TfrmAccessTest : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmAccessTest(TComponent* AOwner, QWidget* Parent = nullptr);

    QLabel* const lblName;
    QLineEdit* const edtName;
    QPushButton* const cmdOK;
    QFrame* const pnlMain;
    TCaptionListView* const lvItems;

    TKW508AccessibilityManager& Manager() const { return *dynamic_cast<TKW508AccessibilityManager*>(amgrMain); }
};

// The framework started as the program starts it, without a plug-in.
class AccessManagerTest : public ::testing::Test {
protected:
    AccessManagerTest();
    ~AccessManagerTest() override;

    TempSettings settings;
};

// The framework started with the recording plug-in in the shared folder and a screen reader
// running; requests come through the plug-in's callback.
class PlugInAccessTest : public ::testing::Test {
protected:
    PlugInAccessTest();
    ~PlugInAccessTest() override;

    void Fire(QWidget* Control, int DataRequest);
    void Fire(quint32 Handle, int DataRequest);
    // The ComponentData lines since the last call.
    QStringList Sent();

    TempSettings settings;
    QTemporaryDir shared;
    TRecordingPlugIn plugIn;
    QStringList errors;
};
