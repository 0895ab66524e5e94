// The vitals page inside the editor for one patient, against halvod: entries checked once the
// focus has left them and again on OK, the missing and the future date, and what is stored.
#include "OnePatientEditor.h"

#include "encounter/fEncVitals.h"
#include "encounter/fEncounterPages.h"
#include "encounter/fVitalsDate.h"

#include "common/Pieces.h"
#include "controls/QLDateBox.h"
#include "data/rVitals.h"
#include "support/CommaLocale.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Edit, from the base fixture, runs the editor for one patient and tells whether it was saved. The
// helpers here work on the open page, so the tests call them within Edit's lambda, apart from
// LastValues, which asks the server.
class VitalsPage : public OnePatientEditor {
protected:
    // Shows the page, as its tab does.
    static TfrmEncVitals& Open(TfrmEncounterFrame& Frame) {
        Frame.SwitchToPage(frmEncVitals);
        return *frmEncVitals;
    }

    // Types the text into the entry, then the focus moves on and the check that follows runs.
    static void Enter(QWidget* Entry, const QString& Text, QWidget* Next) {
        Entry->setFocus();
        // An entry that is not a line edit gets no text; for it only the move of the focus takes
        // place.
        if (auto* edit = qobject_cast<QLineEdit*>(Entry))
            edit->setText(Text);
        Next->setFocus();
        // Without this a test could look at Boxes or the focus before the check has run.
        QApplication::processEvents();
    }

    // The patient's last vitals: reply code -> value.
    static QHash<QString, QString> LastValues(const QString& DFN) {
        // Keyed by the second piece of each line, with the third as the value. Should a code come
        // twice, the later line replaces the earlier one.
        TStringList lines;
        LoadLastVitals(lines, DFN);
        QHash<QString, QString> values;
        for (const QString& line : lines.ToQStringList())
            values.insert(Piece(line, u'^', 2), Piece(line, u'^', 3));
        return values;
    }

    static inline const QString kGolf = QStringLiteral("100008"); // no vitals, no GAF scores
    static inline const QString kEcho = QStringLiteral("100006");
    static inline const QString kInvalidTemperature =
        QStringLiteral("Invalid Vitals Value: Invalid Temperature - check rate and unit.");
};

// The expected texts pair each stored figure with its metric value: 69 in times 2.54 is 175.26,
// shown as 175.3, and 181.5 lb divided by 2.2 is 82.5 kg.
TEST_F(VitalsPage, TheLastMeasuresShowBothUnitSystemsAndTheirDates) {
    QHash<QString, QString> shown;
    Edit(kAlpha, [&shown](TfrmEncounterFrame& Frame) {
        TfrmEncVitals& page = Open(Frame);
        for (const TVitalType type : {TVitalType::Temperature, TVitalType::BloodPressure, TVitalType::Height,
                                      TVitalType::Weight, TVitalType::Pain})
            shown.insert(VitalName(type), page.LastMeasureLabel(type)->text());
        shown.insert("date", page.LastDateLabel(TVitalType::Pulse)->text());
        shown.insert("new date", page.txtMeasDate->text());
        // The three units are joined into one text, so the defaults F, IN and LB read "FINLB".
        shown.insert("units",
                     page.cboTemp->currentText() + page.cboHeight->currentText() + page.cboWeight->currentText());
        shown.insert("pain lines", QString::number(page.cboPain->count()));
    });
    const QHash<QString, QString> expected{
        {"Temperature", "99.1 F (37.3 C)"}, {"Blood Pressure", "128/82"}, {"Height", "69 in [175.3 cm)"},
        {"Weight", "181.5 lb (82.5 kg)"},   {"Pain Score", "2"},          {"date", "Dec 01,26@10:30"},
        {"units", "FINLB"},                 {"pain lines", "12"},
    };
    // Goes through the expected entries, not the shown ones, because "new date" is checked apart,
    // by its beginning only.
    for (auto e = expected.begin(); e != expected.end(); ++e)
        EXPECT_EQ(shown.value(e.key()), e.value()) << e.key().toStdString();
    EXPECT_TRUE(shown.value("new date").startsWith("Dec 21,2026")) << "the visit's date";
}

TEST_F(VitalsPage, APatientWithoutVitalsShowsNotAvailable) {
    QString last;
    Edit(kGolf, [&last](TfrmEncounterFrame& Frame) {
        last = Open(Frame).LastMeasureLabel(TVitalType::Temperature)->text();
    });
    EXPECT_EQ(last, "N/A");
}

TEST_F(VitalsPage, ARefusedEntryTakesTheFocusBackAndOKStaysOnThePage) {
    bool focusBack = false, pulseLeftAlone = false, focusBackFromOtherPage = false;
    QString tabAfterOK;
    QStringList boxesAtOK;
    // Taken before the editor opens. Comparing it at the end shows that neither the refused
    // temperature nor the accepted pulse was stored.
    const QHash<QString, QString> before = LastValues(kEcho);
    const bool saved = Edit(kEcho, [&](TfrmEncounterFrame& Frame) {
        TfrmEncVitals& page = Open(Frame);
        Enter(page.txtMeasPulse, "72", page.txtMeasTemp);
        pulseLeftAlone = Boxes.isEmpty();
        Enter(page.txtMeasTemp, "130", page.txtMeasPulse);
        // Both must return to the temperature: the keyboard focus and the row pointer, whose row 1
        // belongs to it.
        focusBack = page.txtMeasTemp->hasFocus() && page.VitPointerRow() == 1;
        // Between the value and its unit nothing is checked yet.
        Boxes.clear();
        Enter(page.txtMeasTemp, "130", page.cboTemp);
        EXPECT_TRUE(Boxes.isEmpty());
        page.txtMeasTemp->setFocus();
        page.btnOK->click();
        // Copied here because the second OK, pressed from the other page, may add to Boxes.
        boxesAtOK = Boxes;
        tabAfterOK = CurrentTab(Frame);
        // From another page the editor comes back to the refused entry.
        Frame.SwitchToPage(frmVisitType);
        frmVisitType->btnOK->click();
        focusBackFromOtherPage = CurrentTab(Frame) == EncounterTabs::Vitals && page.txtMeasTemp->hasFocus();
    });
    EXPECT_FALSE(saved);
    EXPECT_TRUE(pulseLeftAlone);
    EXPECT_TRUE(focusBack);
    ASSERT_FALSE(Boxes.isEmpty());
    EXPECT_EQ(boxesAtOK, QStringList({kInvalidTemperature})) << "the value refused on leaving is not sent";
    EXPECT_EQ(tabAfterOK, EncounterTabs::Vitals);
    EXPECT_TRUE(focusBackFromOtherPage);
    EXPECT_EQ(LastValues(kEcho), before);
}

// Follows the entries from the keyboard to the server: units are chosen by setting and by typing,
// values are converted on the way, and the vitals are stored before the encounter is saved.
TEST_F(VitalsPage, TheEntriesAreStoredConvertedBeforeTheEncounter) {
    QString heightShown;
    int mark = 0;
    const CommaLocale comma; // a decimal comma on the workstation changes nothing sent
    const bool saved = Edit(kGolf, [&](TfrmEncounterFrame& Frame) {
        TfrmEncVitals& page = Open(Frame);
        page.cboTemp->setCurrentText("C");
        Enter(page.txtMeasTemp, "37", page.txtMeasBP);
        Enter(page.txtMeasBP, "120/80", page.txtMeasHt);
        // Leaving the entry turns feet and inches into inches: 5 times 12 plus 10 is 70.
        Enter(page.txtMeasHt, "5'10\"", page.txtMeasWt);
        heightShown = page.txtMeasHt->text();
        page.cboWeight->setFocus();
        QTest::keyClicks(page.cboWeight, "k");
        Enter(page.txtMeasWt, "70", page.cboPain);
        // The scale's first lines are the scores from 0 in order, so index 3 is a pain score of 3.
        page.cboPain->setCurrentIndex(3);
        // Marked after the entries are made, so the calls examined below are those that OK causes.
        mark = CallLogMark();
        page.btnOK->click();
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(Boxes, QStringList());
    EXPECT_EQ(heightShown, "70");
    const QHash<QString, QString> stored = LastValues(kGolf);
    // 37 C is 37 * 9 / 5 + 32 = 98.6 F, and 70 kg times 2.2 is 154 lb. The height was in inches
    // already and is stored unchanged.
    const QHash<QString, QString> expected{{"T", "98.6"}, {"BP", "120/80"}, {"HT", "70"}, {"WT", "154"}, {"PN", "3"}};
    EXPECT_EQ(stored, expected);
    const QStringList calls = CallsSince(mark);
    EXPECT_LT(calls.indexOf("QLQQVI2 VITALS VAL & STORE"), calls.indexOf("QLWJOV SAVE"));
}

// A failure to store the vitals is reported in one box but does not hold back the encounter.
TEST_F(VitalsPage, ARefusedStoreIsShownAndTheEncounterStillSaved) {
    int mark = 0;
    const QHash<QString, QString> before = LastValues(kEcho);
    const bool saved = Edit(kEcho, [&mark](TfrmEncounterFrame& Frame) {
        TfrmEncVitals& page = Open(Frame);
        Enter(page.txtMeasPulse, "80", page.txtMeasResp);
        // The vitals go under the encounter's provider, whom halvod does not know.
        Encounter->SetProvider(424242);
        mark = CallLogMark();
        page.btnOK->click();
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(Boxes, QStringList({"Saving Vitals: Provider: The provider is not known.\r\nValue: 424242\r\n"}));
    EXPECT_TRUE(CallsSince(mark).contains("QLWJOV SAVE"));
    EXPECT_EQ(LastValues(kEcho), before);
}

TEST_F(VitalsPage, TypingIntoAUnitPicksTheEntryItBeginsOrEmpties) {
    QStringList shown;
    Edit(kGolf, [&shown](TfrmEncounterFrame& Frame) {
        TfrmEncVitals& page = Open(Frame);
        page.cboWeight->setFocus();
        QTest::keyClicks(page.cboWeight, "k");
        shown += page.cboWeight->currentText();
        // The box already reads KG from the first key. The added x fits neither LB nor KG, so the
        // text is emptied instead of keeping the old unit.
        QTest::keyClicks(page.cboWeight, "x");
        shown += page.cboWeight->currentText();
        page.cboHeight->setFocus();
        // Selected so that the typed letter replaces the unit shown and is not added to it.
        page.cboHeight->lineEdit()->selectAll();
        QTest::keyClicks(page.cboHeight, "c");
        shown += page.cboHeight->currentText();
    });
    EXPECT_EQ(shown, QStringList({"KG", "", "CM"}));
}

TEST_F(VitalsPage, EnterMovesOnInTheGridsOrderAndThePointerFollows) {
    QStringList reached;
    Edit(kGolf, [&reached](TfrmEncounterFrame& Frame) {
        TfrmEncVitals& page = Open(Frame);
        page.txtMeasDate->setFocus();
        // Bounded by the twelve stops expected, so a focus that goes round in circles cannot keep
        // the loop running. It ends at OK before Return is sent to that button.
        for (int step = 0; step < 12; ++step) {
            QWidget* focused = QApplication::focusWidget();
            reached += focused->objectName() + '@' + QString::number(page.VitPointerRow());
            if (focused == page.btnOK)
                break;
            QTest::keyClick(focused, Qt::Key_Return);
            QApplication::processEvents();
        }
    });
    // A value and its unit share a row, which is why temperature, height and weight come twice
    // with the same number. OK is outside the grid and leaves the pointer at 7.
    EXPECT_EQ(reached, QStringList({"txtMeasDate@0", "txtMeasTemp@1", "cboTemp@1", "txtMeasPulse@2", "txtMeasResp@3",
                                    "txtMeasBP@4", "txtMeasHt@5", "cboHeight@5", "txtMeasWt@6", "cboWeight@6",
                                    "cboPain@7", "btnOK@7"}));
}

TEST_F(VitalsPage, WithoutADateTheEncounterDateIsOfferedOrTheVitalsDiscarded) {
    // No, No: the editor stays open. Then Yes: the visit's date.
    Answers = {mrNo, mrNo, mrYes};
    QString tab;
    const bool saved = Edit(kEcho, [&tab](TfrmEncounterFrame& Frame) {
        TfrmEncVitals& page = Open(Frame);
        page.txtMeasDate->clear();
        Enter(page.txtMeasResp, "16", page.txtMeasPulse);
        Frame.SwitchToPage(frmVisitType);
        // Pressed on another page, so the tab read next shows that the editor moved to the vitals
        // page by itself.
        frmVisitType->btnOK->click();
        tab = CurrentTab(Frame);
        page.btnOK->click();
    });
    EXPECT_TRUE(saved);
    // The offer of the encounter's date, the offer to discard, and then the first offer once more
    // after the second OK.
    ASSERT_EQ(Boxes.size(), 3);
    EXPECT_EQ(Boxes[0], "Missing Vitals Entry Date: Entered vitals information can not be saved without a Date.\r\n"
                        "Do you wish to use the encounter date of " +
                            FormatTBDateTime("mmm dd,yy@hh:nn", VisitTime) + "?");
    EXPECT_EQ(Boxes[1], "Missing Vitals Entry Date: Discard entered vitals information?");
    EXPECT_EQ(tab, EncounterTabs::Vitals);
    TStringList lines;
    LoadLastVitals(lines, kEcho);
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(Piece(lines[0], u'^', 3), "16");
    // One minute is 0.0001 in this notation, so the tolerance allows for the rounding of a double
    // but not for a different minute.
    EXPECT_NEAR(Piece(lines[0], u'^', 4).toDouble(), VisitTime, 1e-7) << "the visit's minute";
}

TEST_F(VitalsPage, AFutureDateAsksForAnotherOrLosesTheVitals) {
    // Yes: another date, which is in the past.
    Answers = {mrYes};
    // Stays in place for both runs below, but the second answers No to the question and so never
    // reaches the dialog.
    TModalWindowAnswers<TfrmVitalsDate> dates({[](TfrmVitalsDate& Window) {
        Window.dteVitals->setText("Dec 20,2026@09:15");
        Window.btnOK->click();
    }});
    // Both runs enter the same pulse at the same future time, so the different outcome is due to
    // the answer alone.
    const auto enterFuturePulse = [](TfrmEncounterFrame& Frame) {
        TfrmEncVitals& page = Open(Frame);
        page.txtMeasDate->SetTBDateTime(3991231.09);
        Enter(page.txtMeasPulse, "64", page.txtMeasResp);
        page.btnOK->click();
    };
    EXPECT_TRUE(Edit(kGolf, enterFuturePulse));
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith("Invalid Vital Entry Date/Time: Vital sign Date/Time entered (Dec 31 2099 09:00)"));
    EXPECT_EQ(LastValues(kGolf).value("P"), "64");

    // No: the encounter is saved without them.
    SelectedPatients.clear();
    // Clears what the first run recorded, so that the count below is for the second run only.
    Boxes.clear();
    Answers = {mrNo};
    const int mark = CallLogMark();
    EXPECT_TRUE(Edit(kEcho, enterFuturePulse));
    EXPECT_EQ(Boxes.size(), 1);
    EXPECT_FALSE(CallsSince(mark).contains("QLQQVI2 VITALS VAL & STORE"));
    EXPECT_TRUE(CallsSince(mark).contains("QLWJOV SAVE"));
}

} // namespace
