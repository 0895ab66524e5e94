/*
 * Runs five item pages of the encounter editor with one class: immunizations, skin tests, patient
 * education, health factors and exams. A TItemPageKind constant describes what differs, such as
 * the columns, the detail combos and the item field a combo edits, and the constructor builds the
 * controls from it. A change in a detail control is written to the selected grid rows and the
 * captions are refreshed. In the other direction, RefreshDetailControls shows the value the
 * selected rows share, and the handlers ignore changes while FUpdateCount is not 0.
 */
#include "fItemPages.h"

#include "CodeCombo.h"
#include "fEncounterFrame.h"

#include "access/FormClassRegistry.h"
#include "common/Pieces.h"
#include "controls/CaptionListView.h"
#include "controls/QLCheckBox.h"
#include "controls/QLComboBox.h"
#include "controls/QLStrings.h"
#include "controls/uQV_Utils.h"
#include "data/JOVItems.h"
#include "data/rJOVForms.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const TFormClassRegistration ItemPageClass(QStringLiteral("TfrmJOVItemPage"),
                                           QStringLiteral("(('Component = ckbContra' 'Status = stsDefault')"
                                                          " ('Component = cboReading' 'Status = stsDefault'))"));

const QString kNoTake = QStringLiteral("NO TAKE");
const QString kNoneSelected = QStringLiteral("(None selected)");

// The defaults functions edit the item line in place by piece number. The unnamed int is there
// only to fit the shared function type.
void ImmunizationDefaults(QString& Text, int) {
    SetPiece(Text, u'^', 5, QStringLiteral("@"));
    SetPiece(Text, u'^', 7, QStringLiteral("@"));
    SetPiece(Text, u'^', 9, QStringLiteral("0"));
    SetPiece(Text, u'^', 8, QStringLiteral("0"));
}
void SkinTestDefaults(QString& Text, int) {
    SetPiece(Text, u'^', 5, QStringLiteral("@"));
    SetPiece(Text, u'^', 7, QString());
}
void NoValue(QString& Text, int) {
    SetPiece(Text, u'^', 5, QStringLiteral("@"));
}

// Turns a member into a plain function for the kind tables. An item of another class gives null,
// and callers have to test for that.
template <class T, QString T::*Member>
QString* FieldOf(TJOVItem& Item) {
    T* item = dynamic_cast<T*>(&Item);
    return item ? &(item->*Member) : nullptr;
}

TJOVImm* Immunization(TJOVItem* Item) {
    return dynamic_cast<TJOVImm*>(Item);
}
TJOVSkin* SkinTest(TJOVItem* Item) {
    return dynamic_cast<TJOVSkin*>(Item);
}

// The line of a combo whose code (piece 1) is Code; -1 when none is.
int CodeIndex(TQLComboBox& Combo, const QString& Code) {
    for (int i = 0; i < Combo.Items().Count(); ++i)
        if (Piece(Combo.Items().Get(i), u'^', 1) == Code)
            return i;
    return -1;
}

// Clears the text as well as the selection, so a value shown for earlier rows does not remain
// visible.
void EmptyCombo(TQLComboBox& Combo) {
    Combo.SetItemIndex(-1);
    Combo.SetText(QString());
}

} // namespace

// The combos are in screen order, and the flag at the end adds the "repeat contraindicated" box.
const TItemPageKind ImmunizationsPage{
    {QStringLiteral("IMM"), 20, QStringLiteral("Other Immunization..."), 0, EncounterTabs::Immunizations,
     QStringLiteral("Encouner Immunization"), "frmImmunizations", 4, &ImmunizationDefaults,
     &ListImmunizationsOfSection},
    QStringLiteral("Immunization Section"),
    {QStringLiteral("Series"), QStringLiteral("Reaction"), QStringLiteral("Contra"),
     QStringLiteral("Selected Immunizations")},
    {{"cboImmSeries", QStringLiteral("Series"), 10, &FieldOf<TJOVImm, &TJOVImm::Series>},
     {"cboImmReaction", QStringLiteral("Reaction"), 20, &FieldOf<TJOVImm, &TJOVImm::Reaction>}},
    true};
// The results combo has to stay first: ShowReadingForResults reads the front combo to decide
// whether a reading applies.
const TItemPageKind SkinTestsPage{
    {QStringLiteral("SK"), 21, QStringLiteral("Other Skin Test..."), 0, EncounterTabs::SkinTests,
     QStringLiteral("Encounter Skin Test form"), "frmSkinTests", 3, &SkinTestDefaults, &ListSkinTestsOfSection},
    QStringLiteral("Skin Test Section"),
    {QStringLiteral("Results"), QStringLiteral("Reading"), QStringLiteral("Selected Skin Tests")},
    {{"cboSkinResults", QStringLiteral("Results"), 30, &FieldOf<TJOVSkin, &TJOVSkin::Results>}},
    false,
    true};
const TItemPageKind PatientEdPage{
    {QStringLiteral("PED"), 22, QStringLiteral("Other Education Topic..."), 0, EncounterTabs::PatientEd,
     QStringLiteral("Patient Education"), "frmPatientEd", 2, &NoValue, &ListEducationOfSection},
    QStringLiteral("Patient Education Section"),
    {QStringLiteral("Level of Understanding"), QStringLiteral("Selected Patient Educations")},
    {{"cboPatUnderstanding", QStringLiteral("Level Of Understanding"), 40, &FieldOf<TJOVPat, &TJOVPat::Level>}}};
const TItemPageKind HealthFactorsPage{
    {QStringLiteral("HF"), 23, QStringLiteral("Other Health Factor..."), 0, EncounterTabs::HealthFactors,
     QStringLiteral("Health Factor page"), "frmHealthFactors", 2, &NoValue, &ListHealthFactorsOfSection},
    QStringLiteral("Health Factor Section"),
    {QStringLiteral("Level/Severity"), QStringLiteral("Selected Health Factors")},
    {{"cboHealthLevel", QStringLiteral("Level/Severity"), 50, &FieldOf<TJOVHealth, &TJOVHealth::Level>}}};
// The last flag makes ComboChange ignore the "(None selected)" line, so choosing it leaves the
// items as they are.
const TItemPageKind ExamsPage{
    {QStringLiteral("XAM"), 24, QStringLiteral("Other Exam..."), 0, EncounterTabs::Exams,
     QStringLiteral("Encounter Examinations"), "frmExams", 2, &NoValue, &ListExamsOfSection},
    QStringLiteral("Exam Section"),
    {QStringLiteral("Results"), QStringLiteral("Selected Exam")},
    {{"cboExamResults", QStringLiteral("Results"), 60, &FieldOf<TJOVExams, &TJOVExams::Results>}},
    false,
    false,
    true};

TfrmJOVItemPage::TfrmJOVItemPage(TComponent* AOwner, const TItemPageKind& Kind, QWidget* Parent)
    : TfrmJOVBaseMain(AOwner, Kind.List, Parent), FKind(Kind) {
    lblSection->setText(Kind.SectionLabel);
    // The headers are relabelled by position, so Columns must follow the order of the grid's
    // columns.
    for (int i = 0; i < Kind.Columns.size(); ++i)
        lstCaptionList->model()->setHeaderData(i, Qt::Horizontal, Kind.Columns[i], Qt::DisplayRole);
    // Wide enough for the longest caption whatever the main window's font.
    pnlGridRight->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Repeat Contradicated")) + 64);
    auto* details = new QVBoxLayout(pnlGridRight);
    QWidget* previous = lstCaptionList;
    for (size_t i = 0; i < Kind.Combos.size(); ++i) {
        const TItemDetailCombo& detail = Kind.Combos[i];
        const QString name = QString::fromLatin1(detail.Name);
        auto* label = new QLabel(detail.Caption, pnlGridRight);
        // The label takes the combo's name without its first three letters: cboImmSeries gives
        // lblImmSeries.
        label->setObjectName(QStringLiteral("lbl") + name.mid(3));
        auto* combo = new TQLComboBox(pnlGridRight);
        combo->setObjectName(name);
        combo->setProperty("Tag", detail.Tag);
        combo->SetCaption(detail.Caption);
        combo->SetStyle(TQLComboStyle::qlcsDropDown);
        combo->SetListItemsOnly(true);
        combo->SetPieces(QStringLiteral("2"));
        label->setBuddy(combo);
        // The drop-down combo sizes itself to its edit; the layout keeps that height.
        combo->setFixedHeight(combo->height());
        details->addWidget(label);
        details->addWidget(combo);
        // Chains the tab order from the grid through the details in the order they are made;
        // previous holds the last control linked.
        setTabOrder(previous, combo);
        previous = combo;
        FLabels.push_back(label);
        FCombos.push_back(combo);
    }
    // The reaction's set comes first, as the series' follows it.
    for (size_t i = FCombos.size(); i-- > 0;)
        FillCodeCombo(*FCombos[i], Kind.Combos[i].Tag);
    // Attached after the filling, so that loading the code sets cannot write to items. The index
    // is captured by value and serves FCombos and Kind.Combos alike.
    for (size_t i = 0; i < FCombos.size(); ++i)
        FCombos[i]->OnChange = [this, i](QObject*) { ComboChange(i); };
    // Kinds without this flag never get the box, so other methods test the pointer before using
    // it.
    if (Kind.Contraindication) {
        ckbContra = new TQLCheckBox(pnlGridRight);
        ckbContra->setObjectName(QStringLiteral("ckbContra"));
        ckbContra->SetCaption(QStringLiteral("Repeat Contraindicated"));
        ckbContra->setToolTip(QStringLiteral("Repeat Contradicated"));
        // Mixed rows show grayed; a click never gives it, and on grayed it checks.
        ckbContra->SetAllowGrayed(false);
        ckbContra->SetGrayedToChecked(true);
        ckbContra->setMinimumHeight(StandardLineHeight() + 8);
        // clicked comes from the user, not from setting the state by code, so
        // RefreshDetailControls does not write back what it shows.
        connect(ckbContra, &QCheckBox::clicked, this, [this] { ckbContraClick(); });
        details->addWidget(ckbContra);
        setTabOrder(previous, ckbContra);
        previous = ckbContra;
    }
    if (Kind.Reading) {
        AddReading(pnlGridRight);
        details->addWidget(lblReading);
        details->addWidget(cboReading);
        setTabOrder(previous, cboReading);
    }
    details->addStretch(1);
    // With no row selected yet, this leaves the details empty and disabled.
    RefreshDetailControls();
}

void TfrmJOVItemPage::AddReading(QWidget* Details) {
    lblReading = new QLabel(QStringLiteral("Reading"), Details);
    lblReading->setObjectName(QStringLiteral("lblReading"));
    cboReading = new QComboBox(Details);
    cboReading->setObjectName(QStringLiteral("cboReading"));
    cboReading->setAccessibleName(QStringLiteral("Reading"));
    // A pick list: a typed reading could carry any character into the item line.
    cboReading->setEditable(false);
    // The blank line comes first, so reading n is at position n + 1: 0 at 1 and 50 at 51.
    cboReading->addItem(QString());
    for (int reading = 0; reading <= 50; ++reading)
        cboReading->addItem(QString::number(reading));
    lblReading->setBuddy(cboReading);
    // activated is sent for a user's choice only, not for the setCurrentIndex in
    // RefreshDetailControls.
    connect(cboReading, &QComboBox::activated, this, [this] { cboReadingChange(); });
    // The dates come from the server; these edits are kept hidden and do nothing.
    lblDtRead = new QLabel(QStringLiteral("Date Read"), Details);
    lblDtRead->setObjectName(QStringLiteral("lblDtRead"));
    edtDtRead = new QLineEdit(Details);
    edtDtRead->setObjectName(QStringLiteral("edtDtRead"));
    lblDTGiven = new QLabel(QStringLiteral("Date Given"), Details);
    lblDTGiven->setObjectName(QStringLiteral("lblDTGiven"));
    edtDTGiven = new QLineEdit(Details);
    edtDTGiven->setObjectName(QStringLiteral("edtDTGiven"));
    for (QWidget* hidden : std::initializer_list<QWidget*>{lblDtRead, edtDtRead, lblDTGiven, edtDTGiven})
        hidden->hide();
}

// Writes the chosen code to the matching field of the selected rows.
void TfrmJOVItemPage::ComboChange(size_t Index) {
    TQLComboBox& combo = *FCombos[Index];
    const QString text = combo.Text();
    // An empty combo may stand for rows with differing values, so it must not overwrite them.
    if (FUpdateCount != 0 || text.isEmpty() || combo.ItemIndex() < 0)
        return;
    if (FKind.SkipNoneSelected && text == kNoneSelected)
        return;
    // The combo shows the text of piece 2, but the item stores the code of piece 1.
    const QString code = Piece(combo.Items().Get(combo.ItemIndex()), u'^', 1);
    for (int row = 0; row < lstCaptionList->Count(); ++row) {
        TJOVItem* item = GridItem(row);
        if (!item || !GridSelected(row))
            continue;
        // A selected item of another class has no such field and is passed over.
        if (QString* field = FKind.Combos[Index].Field(*item))
            *field = code;
    }
    if (cboReading)
        ShowReadingForResults();
    RefreshGridCaptions();
}

// Hides the reading while the result is "NO TAKE", in upper or lower case. Only the controls are
// hidden; a reading already stored in the item is not cleared.
void TfrmJOVItemPage::ShowReadingForResults() {
    const bool noTake = !FCombos.empty() && FCombos.front()->Text().toUpper() == kNoTake;
    lblReading->setVisible(!noTake);
    cboReading->setVisible(!noTake);
}

void TfrmJOVItemPage::cboReadingChange() {
    if (FUpdateCount != 0)
        return;
    // An empty reading is a value too.
    const QString reading = cboReading->currentText();
    // Only selected rows that are skin tests take the reading.
    for (int row = 0; row < lstCaptionList->Count(); ++row)
        if (TJOVSkin* skin = SkinTest(GridItem(row)); skin && GridSelected(row))
            skin->Reading = reading;
    RefreshGridCaptions();
}

void TfrmJOVItemPage::ckbContraClick() {
    if (FUpdateCount != 0)
        return;
    // Read once, after the click has settled the state, and then given to all selected
    // immunizations, including those that differed before.
    const bool checked = ckbContra->State() == cbChecked;
    for (int row = 0; row < lstCaptionList->Count(); ++row)
        if (TJOVImm* immunization = Immunization(GridItem(row)); immunization && GridSelected(row))
            immunization->Contraindicated = checked;
    RefreshGridCaptions();
}

void TfrmJOVItemPage::RefreshDetailControls() {
    TfrmJOVBaseMain::RefreshDetailControls();
    // A refresh asked for during an update ends here, which also keeps the method from running
    // inside itself.
    if (FUpdateCount != 0)
        return;
    // Lives until the method returns, so the values set below are not taken for the user's
    // changes.
    TGridUpdate update(*this);
    std::vector<TJOVItem*> selected;
    for (int row = 0; row < lstCaptionList->Count(); ++row)
        if (TJOVItem* item = GridItem(row); item && GridSelected(row))
            selected.push_back(item);
    const bool any = !selected.empty();
    // Gathers the labels and combos with the optional controls this kind has, so that they are
    // enabled together, and only when a row is selected.
    std::vector<QWidget*> details(FLabels.begin(), FLabels.end());
    details.insert(details.end(), FCombos.begin(), FCombos.end());
    for (QWidget* control : std::initializer_list<QWidget*>{ckbContra, lblReading, cboReading})
        if (control)
            details.push_back(control);
    for (QWidget* control : details)
        control->setEnabled(any);
    for (size_t i = 0; i < FCombos.size(); ++i) {
        TQLComboBox& combo = *FCombos[i];
        const QString* first = any ? FKind.Combos[i].Field(*selected.front()) : nullptr;
        // A value is shown only if the selected items all have the field and agree with the first.
        // Codes A, A show A; A, B leave the combo empty.
        bool same = first != nullptr;
        for (TJOVItem* item : selected) {
            const QString* field = FKind.Combos[i].Field(*item);
            same = same && field && *field == *first;
        }
        // A code that is missing from the combo's list gives -1 and is shown as empty, while the
        // items keep it.
        const int index = same ? CodeIndex(combo, *first) : -1;
        if (index >= 0)
            combo.SetItemIndex(index);
        else
            EmptyCombo(combo);
    }
    if (ckbContra) {
        // Compares each row with the state so far. Checked, checked, unchecked gives checked,
        // checked, grayed. No selection leaves the box unchecked.
        TCheckBoxState state = cbUnchecked;
        for (size_t i = 0; i < selected.size(); ++i) {
            const TJOVImm* immunization = Immunization(selected[i]);
            const TCheckBoxState own = immunization && immunization->Contraindicated ? cbChecked : cbUnchecked;
            state = i == 0 || own == state ? own : cbGrayed;
            // One difference settles it, so the remaining rows need no look.
            if (state == cbGrayed)
                break;
        }
        ckbContra->SetState(state);
    }
    if (cboReading) {
        // -1 shows no line, for no selection or for differing readings. A shared reading of "12"
        // is looked up by its text and found at position 13.
        int index = -1;
        if (any) {
            const TJOVSkin* first = SkinTest(selected.front());
            bool same = first != nullptr;
            for (TJOVItem* item : selected) {
                const TJOVSkin* skin = SkinTest(item);
                same = same && skin && skin->Reading == first->Reading;
            }
            if (same)
                index = cboReading->findText(first->Reading);
        }
        cboReading->setCurrentIndex(index);
        // Must follow the combo loop above, since it goes by the result now shown there.
        ShowReadingForResults();
    }
}

// The box's minimum height depends on the font, so it is set again after the base class has
// applied the new size.
void TfrmJOVItemPage::SetFontSize(int NewFontSize) {
    TfrmJOVBaseMain::SetFontSize(NewFontSize);
    if (ckbContra)
        ckbContra->setMinimumHeight(StandardLineHeight() + 8);
}

void TfrmJOVItemPage::CleanUp() {
    TfrmJOVBaseMain::CleanUp();
    // Only the shown choice is emptied; the code lists in these combos stay filled.
    for (TQLComboBox* combo : FCombos)
        EmptyCombo(*combo);
    if (ckbContra)
        ckbContra->SetState(cbUnchecked);
    if (cboReading) {
        cboReading->clear();
        edtDtRead->clear();
        edtDTGiven->clear();
    }
}
