#pragma once

#include "EditorSession.h"

#include "common/MessageBox.h"
#include "data/Encounter.h"
#include "data/uCore.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/fJOVBase.h"

#include <QPushButton>

#include <QApplication>
#include <QTest>
#include <functional>

// The editor for one patient of the mental-health clinic, whose visits take GAF scores, with a
// primary provider already on the encounter; the test works inside the shown window.
class OnePatientEditor : public EditorSession {
protected:
    void SetUp() override {
        EditorSession::SetUp();
        Encounter->SetLocation(kMentalHealthClinic);
        SetMessageDialogPresenter([this](TMessageDialog& Dialog) {
            Boxes += Dialog.windowTitle() + ": " + Dialog.Message();
            return Answers.isEmpty() ? int(mrOk) : Answers.takeFirst();
        });
    }

    // Edits the patient's encounter; Inside runs in the shown, active window.
    bool Edit(const QString& DFN, std::function<void(TfrmEncounterFrame&)> Inside) {
        TPatientData& record = AddGroupPatient(DFN);
        SaveEarlierEncounter(record, QString(), {"10001^ZZDEMO,PROVIDER"});
        UsePatient(DFN);
        Loaded(record.PtNote.NoteIEN)->CopyJOVData(EncounterData());
        TModalWindowAnswers<TfrmEncounterFrame> editor({[&Inside](TfrmEncounterFrame& Frame) {
            QApplication::setActiveWindow(&Frame);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame));
            Inside(Frame);
            // A window a test leaves open is given up.
            if (Frame.isVisible())
                Frame.CurrentPage()->btnCancel->click();
        }});
        return EditEncounter(EncounterData(), false);
    }

    static QString CurrentTab(const TfrmEncounterFrame& Frame) {
        return Frame.CurrentPage() ? Frame.CurrentPage()->TabName() : QString();
    }

    // The answers to the next message boxes, in order; OK once none is left.
    QList<int> Answers;
};
