// The procedures page inside the editor, against halvod: what the details set on the selected
// procedures is what the encounter saves.
#include "EditorSession.h"

#include "encounter/fEncounterFrame.h"
#include "encounter/fEncounterPages.h"
#include "encounter/uModifierChecks.h"

#include "common/MessageBox.h"
#include "controls/CaptionListView.h"
#include "controls/QLComboBox.h"
#include "controls/QLListBox.h"
#include "controls/QLStrings.h"
#include "data/JOVItems.h"
#include "data/JOVItemSink.h"
#include "data/uCore.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The section "GROUP PROCEDURES" of the therapy clinic's form: 90853 (no default modifiers,
// allows 59 and 52) and 96372 (defaults 25 and 59, allows both); the modifier 59 is IEN 102.
constexpr int kGroupTherapyLine = 0;
constexpr int kInjectionLine = 1;
const QString kDistinct = QStringLiteral("102");

TfrmProcedures& OpenProcedures(TfrmEncounterFrame& Frame) {
    Frame.SwitchToPage(frmProcedures);
    return *frmProcedures;
}

// The cast is to a reference, so a grid item that is not a TJOVProc throws std::bad_cast instead
// of giving a null pointer.
TJOVProc& Row(TfrmProcedures& Page, int Index) {
    return dynamic_cast<TJOVProc&>(*Page.GridItem(Index));
}

// One number for each grid row in row order, whether selected or not, such as "1,2" for two rows.
QString Quantities(TfrmProcedures& Page) {
    QStringList quantities;
    for (int row = 0; row < Page.lstCaptionList->Count(); ++row)
        quantities += QString::number(Row(Page, row).Quantity);
    return quantities.join(u',');
}

// The caret belongs to the comparison: without it, 102 would also match an entry whose number
// merely starts with 102. The result is -1 when the modifier is not in the list.
int ModifierLine(TfrmProcedures& Page, const QString& IEN) {
    for (int line = 0; line < Page.lbMods->Count(); ++line)
        if (Page.lbMods->Items().Get(line).startsWith(IEN + u'^'))
            return line;
    return -1;
}

class ProceduresPage : public EditorSession {
protected:
    void TearDown() override {
        // A test's presenter may hold a reference to a local variable of the test body, which no
        // longer exists at this point, so it is removed before the rest of the teardown runs.
        SetMessageDialogPresenter({});
        EditorSession::TearDown();
    }
    // A patient of the group whose earlier encounter has the visit type and provider 10001.
    qint64 PatientWithProvider() {
        TPatientData& alpha = AddGroupPatient(kAlpha);
        SaveEarlierEncounter(alpha, kGroupVisit, {"10001^ZZDEMO,PROVIDER"});
        UsePatient(kAlpha);
        // The editor works on EncounterData(), so what halvod holds is copied there first. The
        // note number goes back to the test, which uses it to read the saved result.
        Loaded(alpha.PtNote.NoteIEN)->CopyJOVData(EncounterData());
        return alpha.PtNote.NoteIEN;
    }
    // The procedures halvod holds for the note, less the visit type: code^quantity^provider^modifiers.
    static QStringList StoredProcedures(qint64 Note) {
        QStringList stored;
        const std::unique_ptr<TJOVData> held = Loaded(Note);
        for (const auto& procedure : held->Procedures())
            if (procedure->Category != QStringLiteral("GROUP VISITS"))
                stored += procedure->Code + u'^' + QString::number(procedure->Quantity) + u'^' +
                          QString::number(procedure->ProcProvider) + u'^' + procedure->Modifiers;
        // Sorting makes the comparison independent of the order in which halvod returns the
        // procedures.
        stored.sort();
        return stored;
    }
};

TEST(ModifierChecks, CountEachEntryOnceAgainstTheSelectedItems) {
    struct TCase {
        const char* Held;
        int Count;
        TCheckBoxState Expected;
    };
    // An entry counts only as a whole: ";101;1102;" contains the text 102 but no entry 102, so it
    // is unchecked. With two selected items, one 102 gives gray and two give checked. With no
    // selected items the result is unchecked even though 102 is held.
    const TCase cases[] = {
        {";101;102;", 1, cbChecked},     {";102;", 2, cbGrayed}, {";102;101;102;", 2, cbChecked},
        {";101;1102;", 1, cbUnchecked}, {";102;", 0, cbUnchecked}, {";", 3, cbUnchecked},
    };
    for (const TCase& c : cases) {
        // The string is a modifiable copy because ModifierCheckState takes the entries it counts
        // out of it. A second call on the same string would find fewer.
        QString held = QString::fromLatin1(c.Held);
        EXPECT_EQ(ModifierCheckState(held, kDistinct, c.Count), c.Expected) << c.Held << " " << c.Count;
    }
    // The counted entry and its neighbour share a semicolon. Taking out 102 has to leave ";101;"
    // with both of its semicolons, otherwise 101 would no longer be found as a whole entry.
    QString neighbours = QStringLiteral(";102;101;");
    ModifierCheckState(neighbours, kDistinct, 1);
    EXPECT_EQ(neighbours, ";101;") << "the entry after a counted one stays whole";
}

TEST_F(ProceduresPage, AQuantityFrom1To999IsSetOnEverySelectedProcedure) {
    const qint64 note = PatientWithProvider();
    QString mixed, afterThree, afterRefused, afterOneThousand;
    QString quantitiesRefused, quantitiesAfterEmpty;
    // The lambda runs while EditEncounter has the modal frame open, so it must be registered
    // before that call. It records what the page shows, and the comparisons follow once the editor
    // has closed.
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&](TfrmEncounterFrame& Frame) {
        TfrmProcedures& page = OpenProcedures(Frame);
        ClickCheck(*page.lbxSection, kGroupTherapyLine);
        ClickCheck(*page.lbxSection, kInjectionLine);
        ASSERT_EQ(page.GridSelCount(), 1);
        // Just the row checked last is selected here. Selecting the field's text makes the typed 2
        // replace the old quantity, so the injection gets 2 and the group therapy keeps 1.
        page.txtProcQty->selectAll();
        QTest::keyClicks(page.txtProcQty, "2");
        // The two rows now hold 1 and 2, so the field goes blank. A blank here means "different",
        // not zero.
        page.btnSelectAll->click();
        mixed = page.txtProcQty->text() + u'|' + Quantities(page);
        QTest::keyClicks(page.txtProcQty, "3");
        afterThree = page.txtProcQty->text() + u'|' + Quantities(page);
        // Deleting the 3 leaves the field empty, and both rows must keep their 3 instead of
        // falling to 0 or 1.
        QTest::keyClick(page.txtProcQty, Qt::Key_Backspace);
        quantitiesAfterEmpty = Quantities(page);
        // Three keys that cannot begin a quantity: a leading zero, a letter and a minus sign. The
        // field stays empty and the rows stay at 3.
        QTest::keyClicks(page.txtProcQty, "0x-");
        afterRefused = page.txtProcQty->text() + u'|' + Quantities(page);
        QTest::keyClicks(page.txtProcQty, "100");
        // The keys of "100" pass through 1, 10 and 100, which are all in range. One more zero
        // would make 1000, above the limit of 999, so the key is refused and both the text and the
        // rows stay at 100.
        QTest::keyClicks(page.txtProcQty, "0");
        afterOneThousand = page.txtProcQty->text() + u'|' + Quantities(page) + u'|' + page.lstCaptionList->Get(0);
        page.btnOK->click();
    }});

    EXPECT_TRUE(EditEncounter(EncounterData(), false));

    EXPECT_EQ(mixed, "|1,2") << "rows that differ show no quantity";
    EXPECT_EQ(afterThree, "3|3,3");
    EXPECT_EQ(quantitiesAfterEmpty, "3,3") << "an empty field changes nothing";
    EXPECT_EQ(afterRefused, "|3,3");
    EXPECT_EQ(afterOneThousand, "100|100,100|100 times^Group psychotherapy");
    EXPECT_EQ(StoredProcedures(note), (QStringList{"90853^100^10001^", "96372^100^10001^101;102;"}));
}

TEST_F(ProceduresPage, AModifierOfOneOfTwoRowsIsGrayedAndOneClickAddsItToBoth) {
    const qint64 note = PatientWithProvider();
    QStringList ownList;
    TCheckBoxState mixed = cbUnchecked, clicked = cbUnchecked;
    QString readOnlyBefore, readOnlyAfter, modifiersWhileReadOnly;
    QString label;
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&](TfrmEncounterFrame& Frame) {
        TfrmProcedures& page = OpenProcedures(Frame);
        ClickCheck(*page.lbxSection, kGroupTherapyLine);
        ClickCheck(*page.lbxSection, kInjectionLine);
        // With the first row alone selected, the list shows what 90853 itself allows, two
        // modifiers with neither checked. That is the "00" at the end of ownList.
        page.SetGridIndex(0);
        ownList = page.lbMods->Items().ToQStringList();
        ownList += page.lbMods->CheckedString();
        // 90853 allows 59 and 52, 96372 allows 25 and 59, so with both rows selected modifier 59
        // is the one left in the list.
        page.btnSelectAll->click();
        label = page.lblMod->text();
        ASSERT_EQ(page.lbMods->Count(), 1) << "only what both allow";
        mixed = page.lbMods->CheckedState(ModifierLine(page, kDistinct));
        // Before the click, 96372 holds 102 by default and 90853 does not, one of two rows, hence
        // gray. The click on the gray box adds 102 to the row that lacks it and must not enter it
        // twice in the other, so the rows end as "102;" and "101;102;".
        ClickCheck(*page.lbMods, ModifierLine(page, kDistinct));
        clicked = page.lbMods->CheckedState(ModifierLine(page, kDistinct));
        // With no row selected the list only shows the current line's defaults.
        page.ClearGrid();
        readOnlyBefore = page.lbMods->CheckedString();
        ClickCheck(*page.lbMods, 0);
        readOnlyAfter = page.lbMods->CheckedString();
        // Clearing the grid drops the selection but not the rows, so both can still be read by
        // index to show that the click did not reach them.
        modifiersWhileReadOnly = Row(page, 0).Modifiers + u'|' + Row(page, 1).Modifiers;
        page.btnOK->click();
    }});

    EXPECT_TRUE(EditEncounter(EncounterData(), false));

    EXPECT_EQ(ownList, (QStringList{"102^Distinct Procedural Service^59", "104^Reduced Services^52", "00"}));
    EXPECT_EQ(label, "Modifiers Common to Multiple Procedures");
    EXPECT_EQ(mixed, cbGrayed);
    EXPECT_EQ(clicked, cbChecked);
    EXPECT_EQ(readOnlyAfter, readOnlyBefore) << "a click in read-only mode changes nothing";
    EXPECT_EQ(modifiersWhileReadOnly, "102;|101;102;");
    EXPECT_EQ(StoredProcedures(note), (QStringList{"90853^1^10001^102;", "96372^1^10001^101;102;"}));
}

TEST_F(ProceduresPage, ACheckedLineGivesItsProcedureTheDefaultModifiersAndTheEncounterProvider) {
    const qint64 note = PatientWithProvider();
    QString added, provider;
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&](TfrmEncounterFrame& Frame) {
        TfrmProcedures& page = OpenProcedures(Frame);
        ClickCheck(*page.lbxSection, kInjectionLine);
        // The row is read straight after the click on the section line, before anything else is
        // entered, so the provider and modifiers seen here were filled in by the page itself.
        const TJOVProc& procedure = Row(page, 0);
        added = procedure.Code + u'^' + QString::number(procedure.ProcProvider) + u'^' + procedure.Modifiers + u'^' +
                page.lstCaptionList->Get(0);
        provider = QString::number(page.cboProvider->ItemIEN());
        page.btnOK->click();
    }});

    EXPECT_TRUE(EditEncounter(EncounterData(), false));

    // The caption begins with an empty quantity piece, because a quantity of 1 is not spelled out.
    // A quantity of 100 shows as "100 times" in that place.
    EXPECT_EQ(added, "96372^10001^101;102;^^Therapeutic injection - Significant, Separate E/M Service - Distinct "
                     "Procedural Service");
    EXPECT_EQ(provider, "10001") << "the combo shows the selected procedure's provider";
    EXPECT_EQ(StoredProcedures(note), QStringList{"96372^1^10001^101;102;"});
}

TEST_F(ProceduresPage, WithoutAnEncounterProviderANewProcedureBlocksOKUntilItHasOne) {
    // With neither a location default nor an encounter provider, the page has nobody to give to a
    // new procedure.
    SetLocationPrompt(kTherapyClinic, 1, false, 0);
    Encounter->SetProvider(0);
    TPatientData& alpha = AddGroupPatient(kAlpha);
    // An earlier procedure saved without a provider of its own.
    TStringList earlier(true);
    auto loaded = std::make_unique<TJOVProc>();
    loaded->SetFromString(QStringLiteral("CPT^96127^TESTING^Brief emotional assessment^1^^^^^"));
    // The row text is taken before release(), which leaves the unique_ptr null. Calling ItemStr()
    // and release() as two arguments of one call would leave their order open.
    const QString row = loaded->ItemStr();
    earlier.AddObject(row, loaded.release());
    // The procedure has to be in the patient's data before SaveEarlierEncounter, so that halvod
    // holds it when the note is loaded again below.
    alpha.JOVData->SetProcedures(earlier, true);
    SaveEarlierEncounter(alpha, kGroupVisit, {"10001^ZZDEMO,PROVIDER"});
    UsePatient(kAlpha);
    std::unique_ptr<TJOVData> held = Loaded(alpha.PtNote.NoteIEN);
    held->CopyJOVData(EncounterData());
    // The providers are gone again: the visit type page would choose them.
    EncounterData().Providers().Clear();
    QStringList boxes;
    SetMessageDialogPresenter([&boxes](TMessageDialog& Dialog) {
        boxes += Dialog.windowTitle() + ": " + Dialog.Message();
        return int(mrOk);
    });
    QString selectedRow;
    bool stillOpen = false;
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&](TfrmEncounterFrame& Frame) {
        TfrmProcedures& page = OpenProcedures(Frame);
        ClickCheck(*page.lbxSection, kInjectionLine);
        // The provider arrives after the line was checked, so the new procedure has already been
        // created without one and is not filled in afterwards. That is the state the first OK has
        // to refuse.
        EncounterProviders().AddProvider(QStringLiteral("10001"), QStringLiteral("ZZDEMO,PROVIDER"), true);
        // The selection is emptied so that a row selected after OK was selected by the refusal
        // itself.
        page.ClearGrid();
        page.btnOK->click();
        stillOpen = Frame.isVisible();
        // The current row is read just when exactly one row is selected. Any other number gives an
        // empty string, which fails the comparison with 96372 below.
        selectedRow = page.GridSelCount() == 1 ? Row(page, page.GridIndex()).Code : QString();
        // The name is typed in another letter case than the stored one and must still lead to
        // provider 10001, as the saved row shows.
        page.cboProvider->SetText(QStringLiteral("Zzdemo,Provider"));
        page.btnOK->click();
    }});

    EXPECT_TRUE(EditEncounter(EncounterData(), false));

    EXPECT_TRUE(stillOpen);
    // The list holds a single box although OK is clicked twice, so the second click went through
    // without a question.
    EXPECT_EQ(boxes, QStringList{"Missing Procedure Provider: Each procedure requires selection of a Provider "
                                 "before it can be saved."});
    EXPECT_EQ(selectedRow, "96372") << "the new procedure, not the loaded one without a provider";
    // The earlier procedure is saved with provider 0. Unlike the new procedure, a loaded one
    // without a provider does not block OK.
    EXPECT_EQ(StoredProcedures(alpha.PtNote.NoteIEN), (QStringList{"96127^1^0^", "96372^1^10001^101;102;"}));
}

// The next control Tab or Shift+Tab reaches from Control.
QWidget* TabStop(QWidget* Control, bool Backwards) {
    QWidget* next = Control;
    for (int step = 0; step < 1000; ++step) {
        next = Backwards ? next->previousInFocusChain() : next->nextInFocusChain();
        if (next == Control || (next->focusPolicy() & Qt::TabFocus && next->isEnabled() && next->isVisible()))
            return next;
    }
    return nullptr;
}

TEST_F(ProceduresPage, TabGoesFromTheCheckListThroughTheModifiersToOtherAndTheGrid) {
    PatientWithProvider();
    std::vector<std::pair<QString, QString>> steps;
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&](TfrmEncounterFrame& Frame) {
        TfrmProcedures& page = OpenProcedures(Frame);
        const auto expect = [&steps](QWidget* From, bool Backwards, QWidget* To) {
            const QWidget* reached = TabStop(From, Backwards);
            // Names are stored instead of pointers because they are compared after the editor has
            // closed. A missing tab stop is stored as an empty name, which then differs from the
            // expected one.
            steps.emplace_back(reached ? reached->objectName() : QString(), To->objectName());
        };
        expect(page.lbxSection, false, page.lbMods);
        expect(page.lbxSection, true, page.lbSection);
        expect(page.lbMods, false, page.btnOther);
        expect(page.btnOther, false, page.lstCaptionList);
        expect(page.btnOther, true, page.lbMods);
        page.btnCancel->click();
    }});

    EditEncounter(EncounterData(), false);

    // The count is checked first, since the loop below would pass without comparing anything if
    // the editor had never run the lambda.
    ASSERT_EQ(steps.size(), 5u);
    for (const auto& [reached, expected] : steps)
        EXPECT_EQ(reached, expected);
}

} // namespace
