/*
 * Runs the diagnoses page of an encounter, where ticked section lines and searched codes become
 * TJOVDiag rows of a grid. A line ticked by the user first goes through CheckedLineAccepted, which
 * may refuse it or demand a replacement ICD or SNOMED CT code; the line is then rewritten and a
 * linked problem revised on the server before the base class handles the tick. Lines and search
 * answers are "^"-delimited texts read by piece number. FUpdatingGrid is up while code itself
 * ticks or rewrites lines, so that this is not taken for the user's doing. After ticks and
 * removals EnsurePrimaryDiagnosis sees that some row is primary.
 */
#include "fDiagnoses.h"

#include "fEncounterFrame.h"
#include "fJOVLex.h"
#include "uDiagnoses.h"

#include "access/FormClassRegistry.h"
#include "broker/BrokerError.h"
#include "common/FontHelpers.h"
#include "common/MessageBox.h"
#include "common/Pieces.h"
#include "common/ProgramSettings.h"
#include "controls/CaptionListView.h"
#include "controls/GuardedHandler.h"
#include "controls/QLCheckBox.h"
#include "controls/QLListBox.h"
#include "controls/QLStrings.h"
#include "controls/uQV_Utils.h"
#include "data/Encounter.h"
#include "data/JOVItems.h"
#include "data/rJOVForms.h"
#include "data/uCore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <vector>

TfrmDiagnoses* frmDiagnoses = nullptr;

namespace {

const TFormClassRegistration DiagnosesClass(QStringLiteral("TfrmDiagnoses"),
                                            QStringLiteral("(('Component = lbSection' 'Status = stsDefault')"
                                                           " ('Component = lbxSection' 'Status = stsDefault')"
                                                           " ('Component = btnOther' 'Status = stsDefault')"
                                                           " ('Component = lstCaptionList' 'Status = stsDefault')"
                                                           " ('Component = ckbDiagProb' 'Status = stsDefault')"
                                                           " ('Component = cmdDiagPrimary' 'Status = stsDefault')"
                                                           " ('Component = edtComment' 'Status = stsDefault'))"));

// Compared with both the section's name and a row's Category, so it must match the section title
// letter for letter.
const QString kProblemListItems = QStringLiteral("Problem List Items");
const QString kTwoLines = QStringLiteral("\r\n\r\n");
const QString kUnspecificICD = QStringLiteral("Please enter a more specific ICD Diagnosis for this problem.");
const QString kInactiveICD = QStringLiteral(
    "This problem references an ICD code that is not active as of the date of this encounter. Please update the ICD "
    "Diagnosis.");
const QString kInactiveSCT = QStringLiteral(
    "This problem references a SNOMED CT code that is not active as of the date of this encounter. Please update the "
    "SNOMED CT code.");
const QString kProblemNeedsSCT = QStringLiteral(
    "You've selected to update a problem from the Problem List which now requires a SNOMED CT code. Please enter a "
    "SNOMED CT equivalent term which best describes the diagnosis: ");
const QString kAdditionNeedsSCT = QStringLiteral(
    "Addition of a diagnosis to the problem list requires a SNOMED CT code. Please select the SNOMED CT concept which "
    "best describes the diagnosis: ");

constexpr int kDiagnosisApp = 12;
constexpr int kSnomedApp = 14;

const TJOVListPageSettings kDiagnosesSettings{
    QStringLiteral("POV"), kDiagnosisApp, QStringLiteral("Other Diagnosis..."), 3, EncounterTabs::Diagnoses,
    QStringLiteral("Encounter Diagnoses"), "frmDiagnoses", 3, nullptr, &ListDiagnosesOfSection,
    {QStringLiteral("Add to PL"), QStringLiteral("Primary"), QStringLiteral("Selected Diagnoses")}};

// Sections of the diagnoses that are the patient's own or today's, drawn in bold.
bool IsBoldSection(const QString& Name) {
    // Matched by the full name. "Encounter Form Diagnoses" is the heading that
    // GetEncounterDiagnoses writes, so the two texts must change together.
    static const QStringList bold{QStringLiteral("Problem List Items"), QStringLiteral("Personal Diagnoses List Items"),
                                  QStringLiteral("Diagnoses from Today's Orders"),
                                  QStringLiteral("Encounter Form Diagnoses")};
    return bold.contains(Name);
}

// A refusal the server answered, as against a lost connection.
bool IsServerRefusal(const EBrokerError& Error) {
    // Code 0 counts as a refusal as well. Revise reports refusals to the user and rethrows the
    // rest.
    return Error.Code == BrokerCode::ServerError || Error.Code == 0;
}

} // namespace

// The answer starts out empty, and the page takes an empty answer to mean that nothing was chosen.
QString PickFromCodeSearch(const TLexiconRequest& Request) {
    QString code;
    PickLexiconCode(code, Request.LexApp, Request.Extend, Request.UseDefaultText, Request.Message,
                    Request.DefaultText);
    return code;
}

TfrmDiagnoses::TfrmDiagnoses(TComponent* AOwner, QWidget* Parent, TLexiconPicker Picker)
    : TfrmJOVBaseMain(AOwner, kDiagnosesSettings, Parent),
      ckbDiagProb(new TQLCheckBox(pnlGridRight)),
      cmdDiagPrimary(NewButton("cmdDiagPrimary", QStringLiteral("Primary"), pnlGridBottom)),
      FPickLexicon(std::move(Picker)) {
    lblSection->setText(QStringLiteral("Diagnoses Section"));
    lbxSection->SetPieces(QStringLiteral("2,3,4,5"));
    lbxSection->SetTabPosInPixels(true);
    lstCaptionList->SetCaption(QStringLiteral("Selected Diagnoses"));
    ckbDiagProb->setObjectName(QStringLiteral("ckbDiagProb"));
    ckbDiagProb->SetCaption(QStringLiteral("Add to Problem list"));
    auto* details = qobject_cast<QVBoxLayout*>(pnlGridRight->layout());
    if (!details) {
        // A panel that has no box layout yet gets one ending in a stretch; the check box inserted
        // at 0 then stays at the top.
        details = new QVBoxLayout(pnlGridRight);
        details->addStretch(1);
    }
    details->insertWidget(0, ckbDiagProb);
    if (auto* bottom = qobject_cast<QBoxLayout*>(pnlGridBottom->layout()))
        bottom->insertWidget(1, cmdDiagPrimary);
    cmdDiagPrimary->setEnabled(false);
    pnlGridRight->setMinimumWidth(ckbDiagProb->sizeHint().width() + 24);
    setTabOrder(lstCaptionList, cmdDiagPrimary);
    setTabOrder(cmdDiagPrimary, ckbDiagProb);
    setTabOrder(ckbDiagProb, edtComment);
    lbSection->OnDrawItem = [this](QObject*, QPainter* Painter, int Index, const QRect& Rect, QStyle::State State) {
        lbSectionDrawItem(Painter, Index, Rect, State);
    };
    connect(ckbDiagProb, &QCheckBox::clicked, this, Guarded(this, [this] { ckbDiagProbClicked(); }));
    connect(cmdDiagPrimary, &QPushButton::clicked, this, [this] { cmdDiagPrimaryClick(); });
    // While the base constructor runs, a virtual call cannot reach this class's override, so the
    // controls added here get their first state now.
    RefreshDetailControls();
}

QString TfrmDiagnoses::Pick(int LexApp, bool Extend, bool UseDefaultText, const QString& Message,
                            const QString& DefaultText) const {
    // A page without a picker behaves as if every search had been cancelled.
    return FPickLexicon ? FPickLexicon({LexApp, Extend, UseDefaultText, Message, DefaultText}) : QString();
}

// Null when the row holds no TJOVDiag; callers test for it.
TJOVDiag* TfrmDiagnoses::GridDiagnosis(int Row) const {
    return dynamic_cast<TJOVDiag*>(GridItem(Row));
}

// False without an encounter. Code behind this check, such as RequestSnomedCode, may therefore use
// Encounter without testing it.
bool TfrmDiagnoses::IsICD10Encounter() const {
    return Encounter && Encounter->GetICDVersion().startsWith(QStringLiteral("10D"));
}

// Adds one more piece to the new row's text: "1" when the grid is still empty, "0" when it already
// has rows.
void TfrmDiagnoses::PrepareNewItemText(QString& Text) {
    Text += lstCaptionList->Count() == 0 ? QStringLiteral("^1") : QStringLiteral("^0");
}

void TfrmDiagnoses::lbSectionDrawItem(QPainter* Painter, int Index, const QRect& Rect, QStyle::State State) const {
    const QPalette& palette = lbSection->palette();
    const bool selected = State & QStyle::State_Selected;
    const bool focused = lbSection->hasFocus();
    Painter->save();
    Painter->fillRect(Rect, palette.color(selected && focused ? QPalette::Highlight : QPalette::Base));
    // The selected section stays visible, framed, while the list is not focused.
    if (selected && !focused) {
        Painter->setPen(QColor(Qt::lightGray));
        // An outline drawn by QPainter reaches one pixel beyond the rectangle's width and height;
        // taking one off each keeps it within the item.
        Painter->drawRect(Rect.adjusted(0, 0, -1, -1));
    }
    QFont font = lbSection->font();
    font.setBold(IsBoldSection(Piece(lbSection->Items().Get(Index), u'^', 2)));
    Painter->setFont(font);
    Painter->setPen(palette.color(selected && focused ? QPalette::HighlightedText : QPalette::Text));
    Painter->drawText(Rect.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, lbSection->DisplayText(Index));
    Painter->restore();
}

// Marks the current row and clears the mark on the others, so no two rows are primary.
// RefreshDetailControls enables the button only while exactly one row is selected.
void TfrmDiagnoses::cmdDiagPrimaryClick() {
    const int primary = GridIndex();
    for (int row = 0; row < lstCaptionList->Count(); ++row)
        if (TJOVDiag* diagnosis = GridDiagnosis(row))
            diagnosis->Primary = row == primary;
    RefreshGridCaptions();
}

// Keeps the rule that a grid with diagnoses has a primary one. If none is marked, the last row is
// selected and marked: with rows A (primary), B and C, removing A makes C primary. An existing
// mark is left alone.
void TfrmDiagnoses::EnsurePrimaryDiagnosis() {
    const int rows = lstCaptionList->Count();
    if (rows == 0)
        return;
    for (int row = 0; row < rows; ++row)
        if (const TJOVDiag* diagnosis = GridDiagnosis(row); diagnosis && diagnosis->Primary)
            return;
    SetGridIndex(rows - 1);
    if (TJOVDiag* last = GridDiagnosis(rows - 1))
        last->Primary = true;
    RefreshGridCaptions();
}

void TfrmDiagnoses::btnOtherClick() {
    ClearGrid();
    const QString code = Pick(kDiagnosisApp, false, false, QString());
    FocusSafely(btnOther);
    if (code.isEmpty()) {
        RefreshDetailControls();
        return;
    }
    // A code already in the grid is refused with a message and nothing is added. The comparison is
    // by code alone, so a different wording of the same code is a duplicate too.
    for (int row = 0; row < lstCaptionList->Count(); ++row) {
        if (const TJOVDiag* diagnosis = GridDiagnosis(row); diagnosis && diagnosis->Code == Piece(code, u'^', 1)) {
            ShowMessageBox(u'"' + Piece(code, u'^', 2) +
                               QStringLiteral("\" is already included in the list of selected diagnoses for this "
                                              "encounter. Please select a different diagnosis..."),
                           QStringLiteral("Duplicate Diagnosis"), MB_OK | MB_ICONWARNING);
            RefreshDetailControls();
            return;
        }
    }
    AddNewItem(Piece(code, u'^', 1), QString(), Piece(code, u'^', 2));
    RefreshDetailControls();
}

// The order matters: the base class removes the rows, the ticks of the section are then matched to
// what is left, and a new primary is chosen last, since the old one may have been removed.
void TfrmDiagnoses::btnRemoveClick() {
    TfrmJOVBaseMain::btnRemoveClick();
    SyncSectionSelection();
    EnsurePrimaryDiagnosis();
}

void TfrmDiagnoses::lbxSectionClickCheck(int Index) {
    // Only a tick set by the user is examined. Unticking, and changes made by code or while
    // closing, go straight to the base class.
    const bool checkedByUser = !FUpdatingGrid && !FClosing && Index >= 0 && lbxSection->Checked(Index);
    // By now the refusing method has unticked the line again, and skipping the base class means
    // that no row is added for it.
    if (checkedByUser && !CheckedLineAccepted(Index))
        return;
    TfrmJOVBaseMain::lbxSectionClickCheck(Index);
    EnsurePrimaryDiagnosis();
}

// Decides what a ticked line needs, the first match winning. Piece 1 is the code, 2 the narrative,
// 4 the flag, 5 the linked problem. Flag "#" asks for a new ICD code, "$" for a SNOMED CT concept,
// "#$" for both. A line "R69^Illness" has no flag, but its code is too general, so it goes to
// RecodeICD with the message asking for a more specific diagnosis.
bool TfrmDiagnoses::CheckedLineAccepted(int Index) {
    const QString line = lbxSection->Items().Get(Index);
    const QString code = Piece(line, u'^', 1);
    const QString flag = Piece(line, u'^', 4);
    if (flag == QStringLiteral("#") || code.contains(QStringLiteral("799.9")) || code.contains(QStringLiteral("R69")))
        return RecodeICD(Index, flag == QStringLiteral("#"));
    if (flag == QStringLiteral("$"))
        return RecodeSnomed(Index, kInactiveSCT);
    if (flag == QStringLiteral("#$"))
        return RecodeBoth(Index);
    const QString narrative = Piece(line, u'^', 2);
    // In an ICD-10 encounter a problem must name its SNOMED CT concept; a narrative without "SCT"
    // is taken as lacking one.
    if (CurrentSectionName() == kProblemListItems && IsICD10Encounter() && !narrative.contains(QStringLiteral("SCT")))
        return RecodeSnomed(Index, kProblemNeedsSCT + kTwoLines + narrative);
    return !RefusedLine(Index);
}

void TfrmDiagnoses::UncheckLine(int Index) {
    // The rollback puts back the former value, so nested use does not lower the flag too early.
    const QScopedValueRollback updating(FUpdatingGrid, true);
    lbxSection->SetChecked(Index, false);
}

// Replaces the line's text and leaves it ticked, without the tick being examined again as if the
// user had set it.
void TfrmDiagnoses::PutCheckedLine(int Index, const QString& Line) {
    const QScopedValueRollback updating(FUpdatingGrid, true);
    lbxSection->Items().Put(Index, Line);
    lbxSection->SetChecked(Index, true);
}

// Stores new codes for the line's problem, if it has one, and updates the form's copy of the line.
// It reads the line from the list box, so the recoded text, with the problem still in piece 5,
// must be put there first. False means that the server refused; the caller then has to restore the
// line. Other broker errors pass through.
bool TfrmDiagnoses::Revise(int Index, const QString& ICDLine, const QString& SCTLine) {
    const QString line = lbxSection->Items().Get(Index);
    const QString problem = Piece(line, u'^', 5);
    if (!problem.isEmpty()) {
        try {
            ReviseProblemCodes(problem, ICDLine, SCTLine);
        } catch (const EBrokerError& e) {
            // The server kept the problem as it was; the editor and its entries stay.
            if (!IsServerRefusal(e))
                throw;
            ShowMessageBox(e.Message(), QStringLiteral("Problem Not Updated"), MB_OK | MB_ICONERROR);
            return false;
        }
        // The problem has changed on the server, so the diagnoses loaded earlier are marked to be
        // fetched again.
        SetForceDiagnosisReload(true);
    }
    const int section = lbSection->ItemIndex();
    if (section >= 0)
        UpdateDiagnosisFormLine(line, Piece(lbSection->Items().Get(section), u'^', 1).toInt() + Index);
    return true;
}

// Replaces the ICD code of a line and, where a problem needs it, adds a SNOMED CT concept from a
// second search. The line is rewritten after the first search, so a later cancel or refusal must
// put the original text back and not just remove the tick.
bool TfrmDiagnoses::RecodeICD(int Index, bool InactiveICD) {
    const QString original = lbxSection->Items().Get(Index);
    const QString problem = Piece(original, u'^', 5);
    const QString answer = Pick(kDiagnosisApp, true, true, InactiveICD ? kInactiveICD : kUnspecificICD,
                                SearchTextOfNarrative(Piece(original, u'^', 2)));
    // Nothing has been written yet, so removing the tick is enough.
    if (answer.isEmpty()) {
        UncheckLine(Index);
        return false;
    }
    QString recoded = RecodedProblemLine(answer, problem);
    PutCheckedLine(Index, recoded);
    QString snomedLine;
    // A second search is needed only for a line with a linked problem, in an ICD-10 encounter,
    // when the chosen narrative carries no "SCT".
    if (!problem.isEmpty() && !Piece(answer, u'^', 2).contains(QStringLiteral("SCT")) && IsICD10Encounter()) {
        // The prompt ends with the diagnosis just chosen: an answer with narrative "Gout", piece 4
        // "ICD-10-CM" and code "M10.9" reads "Gout (ICD-10-CM M10.9)".
        const QString snomed =
            Pick(kSnomedApp, true, true,
                 kProblemNeedsSCT + kTwoLines + Piece(answer, u'^', 2) + QStringLiteral(" (") + Piece(answer, u'^', 4) +
                     u' ' + Piece(answer, u'^', 1) + u')',
                 SearchTextOfNarrative(Piece(recoded, u'^', 2)));
        // An answer whose piece 4 is empty counts as no concept, even if other pieces are filled.
        if (Piece(snomed, u'^', 4).isEmpty()) {
            const QScopedValueRollback updating(FUpdatingGrid, true);
            lbxSection->Items().Put(Index, original);
            lbxSection->SetChecked(Index, false);
            return false;
        }
        SetPiece(recoded, u'^', 2, ShortSnomedNarrative(snomed));
        PutCheckedLine(Index, recoded);
        snomedLine = SnomedLineOf(snomed);
    }
    // The SNOMED part is empty when no concept was asked for. For a line without a problem, Revise
    // sends nothing and only updates the form line.
    if (!Revise(Index, ICDLineOf(answer), snomedLine)) {
        const QScopedValueRollback updating(FUpdatingGrid, true);
        lbxSection->Items().Put(Index, original);
        lbxSection->SetChecked(Index, false);
        return false;
    }
    return true;
}

// Changes just the narrative of the line; its code, flag and problem stay as they are. A line
// without a linked problem is accepted at once, with no call to Revise.
bool TfrmDiagnoses::RecodeSnomed(int Index, const QString& Message) {
    const QString original = lbxSection->Items().Get(Index);
    const QString answer = Pick(kSnomedApp, true, false, Message);
    if (Piece(answer, u'^', 4).isEmpty()) {
        UncheckLine(Index);
        return false;
    }
    QString recoded = original;
    SetPiece(recoded, u'^', 2, ShortSnomedNarrative(answer));
    PutCheckedLine(Index, recoded);
    if (!Piece(original, u'^', 5).isEmpty() && !Revise(Index, QString(), SnomedLineOf(answer))) {
        const QScopedValueRollback updating(FUpdatingGrid, true);
        lbxSection->Items().Put(Index, original);
        lbxSection->SetChecked(Index, false);
        return false;
    }
    return true;
}

// Asks for the concept first and for the ICD code only if a concept was chosen. The list is not
// touched until both answers are there, so cancelling either one needs no more than removing the
// tick.
bool TfrmDiagnoses::RecodeBoth(int Index) {
    const QString original = lbxSection->Items().Get(Index);
    const QString problem = Piece(original, u'^', 5);
    const QString snomed = Pick(kSnomedApp, true, false, kInactiveSCT);
    QString icd;
    if (!Piece(snomed, u'^', 4).isEmpty())
        icd = Pick(kDiagnosisApp, true, false, kInactiveICD);
    if (icd.isEmpty()) {
        UncheckLine(Index);
        return false;
    }
    // The line takes its code from the ICD answer but its wording from the SNOMED CT concept.
    SetPiece(icd, u'^', 2, ShortSnomedNarrative(snomed));
    PutCheckedLine(Index, RecodedProblemLine(icd, problem));
    if (!problem.isEmpty() && !Revise(Index, ICDLineOf(icd), SnomedLineOf(snomed))) {
        const QScopedValueRollback updating(FUpdatingGrid, true);
        lbxSection->Items().Put(Index, original);
        lbxSection->SetChecked(Index, false);
        return false;
    }
    return true;
}

// True means that the user has been told why and the line is unticked again. Only lines that
// needed no recoding get here.
bool TfrmDiagnoses::RefusedLine(int Index) {
    const QString line = lbxSection->Items().Get(Index);
    const QString narrative = Piece(line, u'^', 2);
    // The version text begins with "ICD" for these encounters and with "10D" for those that
    // IsICD10Encounter accepts.
    const bool icd9 = Encounter && Encounter->GetICDVersion().startsWith(QStringLiteral("ICD"));
    if (icd9 && (narrative.contains(QStringLiteral("ICD-10")) || Piece(line, u'^', 6) == QStringLiteral("10D"))) {
        ShowMessageBox(QStringLiteral("The selected ICD-10-CM diagnosis cannot be added to an encounter prior to "
                                      "ICD-10 implementation.") +
                           kTwoLines +
                           QStringLiteral("Please select a valid ICD-9-CM diagnosis which best describes the "
                                          "diagnosis."),
                       QStringLiteral("Invalid Selection"), MB_OK | MB_ICONERROR);
        UncheckLine(Index);
        return true;
    }
    // The test for a repeated diagnosis works on the captions as the grid shows them, compared
    // with the line's code and narrative.
    QStringList captions;
    for (int row = 0; row < lstCaptionList->Count(); ++row)
        captions += lstCaptionList->Get(row);
    if (IsRedundantDiagnosis(captions, Piece(line, u'^', 1), narrative)) {
        ShowMessageBox(QStringLiteral("The problem that you've selected is already included in the list of diagnoses "
                                      "for this encounter. No need to select it again..."),
                       QStringLiteral("Redundant Diagnosis: ") + narrative, MB_OK | MB_ICONWARNING);
        UncheckLine(Index);
        return true;
    }
    return false;
}

void TfrmDiagnoses::ckbDiagProbClicked() {
    if (FUpdatingGrid || FUpdateCount != 0)
        return;
    // A box that ends up grayed is treated like an unchecked one: the marks are taken off.
    const bool add = ckbDiagProb->State() == cbChecked;
    const QStringList problems = FProblems->ToQStringList();
    // The selected rows are collected before any search opens, so that the whole run works on the
    // same rows.
    std::vector<TJOVDiag*> selected;
    for (int row = 0; row < lstCaptionList->Count(); ++row)
        if (TJOVDiag* diagnosis = GridDiagnosis(row); diagnosis && GridSelected(row))
            selected.push_back(diagnosis);
    // A diagnosis already on the problem list, or taken from that section, is never marked, even
    // when the box is checked for a mixed selection.
    for (TJOVDiag* diagnosis : selected)
        diagnosis->AddProb =
            add && !IsOnProblemList(*diagnosis, problems) && diagnosis->Category != kProblemListItems;
    if (IsICD10Encounter()) {
        for (TJOVDiag* diagnosis : selected) {
            if (!diagnosis->AddProb || diagnosis->Narrative.contains(QStringLiteral("SCT")) ||
                diagnosis->Narrative.contains(QStringLiteral("SNOMED")))
                continue;
            // The searches run one after another. With three marked rows and the second search
            // cancelled, all three lose their mark and the third is not asked about.
            if (!RequestSnomedCode(*diagnosis)) {
                // No concept, no addition: none of the rows is marked, and no other row is asked.
                for (TJOVDiag* other : selected)
                    other->AddProb = false;
                const QScopedValueRollback updating(FUpdatingGrid, true);
                ckbDiagProb->SetState(cbUnchecked);
                break;
            }
        }
    }
    RefreshGridCaptions();
}

// Gives the item the wording of a chosen SNOMED CT concept; false leaves its narrative unchanged.
// The caller must have made sure that there is an encounter.
bool TfrmDiagnoses::RequestSnomedCode(TJOVDiag& Item) {
    // Filled only once, so a second request does not overwrite the first wording with that of a
    // concept.
    if (Item.OldNarrative.isEmpty())
        Item.OldNarrative = Item.Narrative;
    QString term = Item.Narrative;
    // The search prompt should name the code: "Gout" with code "M10.9" becomes "Gout (ICD-10-CM
    // M10.9)" when piece 2 of the version is "ICD-10-CM". A narrative that already names the
    // coding system is used as it is.
    if (!term.contains(QStringLiteral("ICD-10-CM")))
        term += QStringLiteral(" (") + Piece(Encounter->GetICDVersion(), u'^', 2) + u' ' + Item.Code + u')';
    const QString answer = Pick(kSnomedApp, false, false, kAdditionNeedsSCT + kTwoLines + term);
    if (answer.isEmpty())
        return false;
    Item.Narrative = Piece(answer, u'^', 2);
    return true;
}

void TfrmDiagnoses::RefreshDetailControls() {
    TfrmJOVBaseMain::RefreshDetailControls();
    // During a grouped grid update the selection is not final, so the controls wait.
    if (FUpdateCount != 0)
        return;
    TGridUpdate update(*this);
    const int count = GridSelCount();
    cmdDiagPrimary->setEnabled(count == 1);
    const QStringList problems = FProblems->ToQStringList();
    int onList = 0;
    int adding = 0;
    for (int row = 0; row < lstCaptionList->Count(); ++row) {
        const TJOVDiag* diagnosis = GridDiagnosis(row);
        if (!diagnosis || !GridSelected(row))
            continue;
        if (diagnosis->Category == kProblemListItems || IsOnProblemList(*diagnosis, problems))
            ++onList;
        if (diagnosis->AddProb)
            ++adding;
    }
    // The box is of use while at least one selected row is not yet on the problem list. With three
    // rows selected, one on the list and the other two marked, it is enabled and grayed, as 2 of 3
    // are being added. With all three on the list it is disabled and unchecked.
    const bool enabled = count > 0 && onList < count;
    ckbDiagProb->setEnabled(enabled);
    if (!enabled || adding == 0)
        ckbDiagProb->SetState(cbUnchecked);
    else
        ckbDiagProb->SetState(adding < count ? cbGrayed : cbChecked);
}

void TfrmDiagnoses::btnOKClick() {
    // Done before the base class handles OK, while the grid still holds the page's rows.
    if (ExtraDiagnosisSections)
        GetEncounterDiagnoses();
    if (ckbDiagProb->State() == cbChecked)
        SetForceDiagnosisReload(true);
    TfrmJOVBaseMain::btnOKClick();
}

// Rebuilds the shared list from the grid: a heading with an empty first piece, then one
// "code^narrative" line per diagnosis. It is cleared first, so an empty grid leaves no section
// behind, not even the heading.
void TfrmDiagnoses::GetEncounterDiagnoses() {
    TStringList& diagnoses = EncounterFormDiagnoses();
    diagnoses.Clear();
    if (lstCaptionList->Count() == 0)
        return;
    diagnoses.Add(QStringLiteral("^Encounter Form Diagnoses"));
    for (int row = 0; row < lstCaptionList->Count(); ++row)
        if (const TJOVDiag* diagnosis = GridDiagnosis(row))
            diagnoses.Add(diagnosis->Code + u'^' + diagnosis->Narrative);
}

void TfrmDiagnoses::resizeEvent(QResizeEvent* Event) {
    TfrmJOVBaseMain::resizeEvent(Event);
    // Keeps room at the right for about ten characters, the scroll bar and 18 pixels. A box 400
    // wide with characters of 7 and a scroll bar of 17 leaves 400 - (70 + 17 + 18) = 295, giving
    // the tabs -295, 297 and 299. The result depends on width and font, so it is worked out at
    // each resize.
    const int rest = lbxSection->width() -
                     (static_cast<int>(10 * AverageCharWidth(lbxSection->font())) + VScrollBarWidth() + 18);
    FSectionTabs = {-rest, rest + 2, rest + 4};
    ApplySectionTabPositions();
}

void TfrmDiagnoses::SetFontSize(int NewFontSize) {
    TfrmJOVBaseMain::SetFontSize(NewFontSize);
    ckbDiagProb->setFixedHeight(StandardLineHeight() + 8);
    // The page's layout narrows the details panel when the page is narrow; the box stays whole.
    pnlGridRight->setMinimumWidth(ckbDiagProb->sizeHint().width() + 24);
}

void TfrmDiagnoses::CleanUp() {
    TfrmJOVBaseMain::CleanUp();
    // The box belongs to this page and not to the base class, so its state is reset here.
    ckbDiagProb->SetState(cbUnchecked);
}
