/*
 * Lets the user tick procedures into a grid and edit the quantity, provider and modifiers of the
 * selected rows. The grid selection drives the page: RefreshDetailControls and UpdateModifierList
 * show what the selected procedures hold, and the edit handlers write a change to each selected
 * procedure and then refresh the captions. The code fills the same controls the user edits, so
 * FSettingQuantity, FCheckingMods and FProviderChanging mark its own changes and keep them from
 * being handled as user input. InitTab marks the loaded rows as old, and OK2SaveProcedures demands
 * a provider for the remaining ones.
 */
#include "fProcedures.h"

#include "fEncounterFrame.h"
#include "uModifierChecks.h"

#include "access/FormClassRegistry.h"
#include "common/MessageBox.h"
#include "common/Pieces.h"
#include "common/ProgramSettings.h"
#include "controls/CaptionListView.h"
#include "controls/GuardedHandler.h"
#include "controls/QLComboBox.h"
#include "controls/QLListBox.h"
#include "controls/QLStrings.h"
#include "controls/uQV_Utils.h"
#include "data/JOVData.h"
#include "data/JOVItems.h"
#include "data/rJOVForms.h"
#include "data/rListPages.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QSplitter>
#include <QValidator>
#include <QVBoxLayout>

namespace {

const TFormClassRegistration ProceduresClass(QStringLiteral("TfrmProcedures"),
                                             QStringLiteral("(('Component = lbMods' 'Status = stsDefault')"
                                                            " ('Component = cboProvider' 'Status = stsDefault')"
                                                            " ('Component = txtProcQty' 'Status = stsDefault'))"));

constexpr int kMinQuantity = 1;
constexpr int kMaxQuantity = 999;
// The leading space matters: UpdateModifierList appends this directly to "Modifiers", without the
// " for " it puts before a single name.
const QString kMultipleProcedures = QStringLiteral(" Common to Multiple Procedures");
const QString kHintBreak = QStringLiteral("\r\n    ");

// Piece 5 of a procedure line is its quantity; the page settings below hand this function to the
// list page.
void QuantityOne(QString& Text, int) {
    SetPiece(Text, u'^', 5, QStringLiteral("1"));
}

// Whole numbers 1 to 999 only; an empty field is allowed and means no quantity.
class TQuantityValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& Input, int&) const override {
        // Intermediate lets the user delete the last digit before typing a new one; QLineEdit
        // would refuse the deletion if this were Invalid.
        if (Input.isEmpty())
            return Intermediate;
        for (const QChar c : Input)
            if (c < u'0' || c > u'9')
                return Invalid;
        // The length is tested before converting, so a long run of digits cannot overflow. "42"
        // gives 42 and is accepted, while "1000" and "007" both give 0 and are refused.
        const int value = Input.size() <= 3 && !Input.startsWith(u'0') ? Input.toInt() : 0;
        return value >= kMinQuantity && value <= kMaxQuantity ? Acceptable : Invalid;
    }
};

} // namespace

const TJOVListPageSettings ProceduresPageSettings{QStringLiteral("CPT"), 13, QStringLiteral("Other Procedure..."), 1,
                                                  EncounterTabs::Procedures, QStringLiteral("Encounter Procedure"),
                                                  "frmProcedures", 2, &QuantityOne, &ListProceduresOfSection};

TfrmProcedures::TfrmProcedures(TComponent* AOwner, QWidget* Parent)
    : TfrmJOVBaseMain(AOwner, ProceduresPageSettings, Parent),
      lblProvider(new QLabel(QStringLiteral("Provider:"), pnlGridRight)),
      cboProvider(new TQLComboBox(pnlGridRight)),
      pnlQuantity(NewPanel("pnlQuantity", pnlGridRight)),
      lblProcQty(new QLabel(QStringLiteral("&Quantity"), pnlQuantity)),
      txtProcQty(new QLineEdit(QStringLiteral("1"), pnlQuantity)),
      spnProcQty(new QSpinBox(pnlQuantity)),
      splRight(new QSplitter(Qt::Horizontal, pnlMain)),
      pnlModifiers(NewPanel("pnlModifiers", splRight)),
      lblMod(new QLabel(QStringLiteral("Modifiers"), pnlModifiers)),
      lbMods(new TQLListBox(pnlModifiers)) {
    lblSection->setText(QStringLiteral("Procedure Section"));
    lblProvider->setObjectName(QStringLiteral("lblProvider"));
    cboProvider->setObjectName(QStringLiteral("cboProvider"));
    cboProvider->SetCaption(QStringLiteral("Provider"));
    cboProvider->SetStyle(TQLComboStyle::qlcsDropDown);
    cboProvider->SetLongList(true);
    cboProvider->SetPieces(QStringLiteral("2,3"));
    lblProvider->setBuddy(cboProvider);
    lblProcQty->setObjectName(QStringLiteral("lblProcQty"));
    txtProcQty->setObjectName(QStringLiteral("txtProcQty"));
    txtProcQty->setAccessibleName(QStringLiteral("Quantity"));
    txtProcQty->setValidator(new TQuantityValidator(txtProcQty));
    txtProcQty->setEnabled(false);
    txtProcQty->installEventFilter(this);
    lblProcQty->setBuddy(txtProcQty);
    spnProcQty->setObjectName(QStringLiteral("spnProcQty"));
    spnProcQty->setAccessibleName(QStringLiteral("Quantity"));
    spnProcQty->setRange(kMinQuantity, kMaxQuantity);
    spnProcQty->setValue(1);
    // The arrows step the quantity; the keys reach it through the edit.
    spnProcQty->setFocusPolicy(Qt::NoFocus);
    // Leaves room for little more than the arrows; the number is read and typed in txtProcQty.
    spnProcQty->setFixedWidth(spnProcQty->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
    spnProcQty->setEnabled(false);
    splRight->setObjectName(QStringLiteral("splRight"));
    lblMod->setObjectName(QStringLiteral("lblMod"));
    lbMods->setObjectName(QStringLiteral("lbMods"));
    lbMods->SetCaption(QStringLiteral("Modifiers"));
    lbMods->SetCheckBoxes(true);
    // Grayed comes only from the selected rows disagreeing; a click checks a grayed line.
    lbMods->SetAllowGrayed(false);
    lbMods->SetGrayedToChecked(true);
    lbMods->SetPieces(QStringLiteral("2,3"));
    lbMods->SetHideSelection(true);
    lbMods->SetTabPosInPixels(true);
    lblMod->setBuddy(lbMods);
    const QStringList columns{QStringLiteral("Quantity"), QStringLiteral("Selected Procedures")};
    for (int i = 0; i < columns.size(); ++i)
        lstCaptionList->model()->setHeaderData(i, Qt::Horizontal, columns[i], Qt::DisplayRole);

    // The modifiers sit right of the check list, behind their own splitter.
    auto* modifiers = new QVBoxLayout(pnlModifiers);
    modifiers->addWidget(lblMod);
    modifiers->addWidget(lbMods, 1);
    // splRight takes over slot 1 of the base form's splitter, then holds the former right side and
    // the modifiers next to each other. Without a splLeft nothing is rearranged.
    if (auto* splLeft = pnlMain->findChild<QSplitter*>(QStringLiteral("splLeft"))) {
        splLeft->replaceWidget(1, splRight);
        splRight->addWidget(pnlMainRight);
        splRight->addWidget(pnlModifiers);
        splRight->setStretchFactor(0, 1);
        splLeft->setStretchFactor(1, 1);
    }
    auto* quantity = new QHBoxLayout(pnlQuantity);
    quantity->setContentsMargins(0, 2, 0, 2);
    quantity->addWidget(lblProcQty);
    quantity->addWidget(txtProcQty, 1);
    quantity->addWidget(spnProcQty);
    // The drop-down combo sizes itself to its edit; the layouts keep that height.
    cboProvider->setFixedHeight(cboProvider->height());
    pnlQuantity->setFixedHeight(cboProvider->height() + 4 + 4);
    pnlGridRight->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Repeat Contradicated")) + 64);
    auto* details = new QVBoxLayout(pnlGridRight);
    details->addWidget(lblProvider);
    details->addWidget(cboProvider);
    details->addWidget(pnlQuantity);
    details->addStretch(1);

    setTabOrder(lbSection, lbxSection);
    setTabOrder(lbxSection, lbMods);
    setTabOrder(lbMods, btnOther);
    setTabOrder(btnOther, lstCaptionList);
    setTabOrder(lstCaptionList, cboProvider);
    setTabOrder(cboProvider, txtProcQty);

    // Changing the section can change the current line of lbxSection, which decides the modifiers
    // shown while no grid row is selected.
    lbSection->OnClick = [this](QObject*) {
        lbSectionClick();
        UpdateModifierList();
    };
    lbxSection->OnClickCheck = [this](QObject*, int Index) { lbxSectionClickCheck(Index); };
    // Qt runs slots in the order they were connected, so any the base constructor attached to
    // these buttons have finished by the time the selection is synchronized here.
    for (QPushButton* button : {btnOther, btnRemove, btnSelectAll})
        connect(button, &QPushButton::clicked, this, [this] {
            SyncSectionSelection();
            UpdateModifierList();
        });
    // Held off while lbxSectionClickCheck runs, because that method synchronizes the selection and
    // updates the modifiers itself once the new row is complete.
    connect(lstCaptionList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (FUpdateCount != 0 || FCheckingCode)
            return;
        SyncSectionSelection();
        UpdateModifierList();
    });
    // textEdited reports typing but not setText, whereas valueChanged below also fires when the
    // code calls setValue. That is why the quantity handlers need FSettingQuantity.
    connect(txtProcQty, &QLineEdit::textEdited, this, [this] { txtProcQtyChange(); });
    connect(spnProcQty, &QSpinBox::valueChanged, this, [this](int Value) { spnProcQtyChange(Value); });
    cboProvider->OnChange = [this](QObject*) { RunGuarded(this, [this] { cboProviderChange(); }); };
    cboProvider->OnNeedData = [this](QObject*, const QString& StartFrom, int Direction, int) {
        cboProviderNeedData(StartFrom, Direction);
    };
    lbMods->OnClickCheck = [this](QObject*, int Index) { lbModsClickCheck(Index); };
    connect(splRight, &QSplitter::splitterMoved, this, [this] { FormResize(); });

    RefreshDetailControls();
}

// Gives null for a row whose item is not a TJOVProc; the loops over the grid rely on this to skip
// such rows.
TJOVProc* TfrmProcedures::GridProc(int Row) const {
    return dynamic_cast<TJOVProc*>(GridItem(Row));
}

// The rows in the grid after the base class has run are marked old, which exempts them from the
// provider check in OK2SaveProcedures. Rows added later do not get the mark here and need a
// provider.
void TfrmProcedures::InitTab(const TCopyItemsMethod& ACopyProc, TListSectionsProc AListProc) {
    TfrmJOVBaseMain::InitTab(ACopyProc, AListProc);
    cboProvider->InitLongList(EncounterProviders().JOVProviderName());
    for (int row = 0; row < lstCaptionList->Count(); ++row)
        if (TJOVProc* procedure = GridProc(row))
            procedure->FIsOldProcedure = true;
    UpdateModifierList();
}

// Stops at the first new procedure whose provider is 0 and makes its row current before the
// message, so the user returns to the row to fill in. The result is false then and true when no
// such row is left.
bool TfrmProcedures::OK2SaveProcedures() {
    for (int row = 0; row < lstCaptionList->Count(); ++row) {
        const TJOVProc* procedure = GridProc(row);
        if (!procedure || procedure->FIsOldProcedure || procedure->ProcProvider != 0)
            continue;
        SetGridIndex(row);
        ShowMessageBox(QStringLiteral("Each procedure requires selection of a Provider before it can be saved."),
                       QStringLiteral("Missing Procedure Provider"), MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

// Lets the base class handle the tick, then completes the matching grid row with its modifiers and
// a provider. The flags tested first keep the changes made below from starting the whole handling
// again.
void TfrmProcedures::lbxSectionClickCheck(int Index) {
    if (FCheckingCode || FUpdatingGrid || FClosing)
        return;
    {
        const QScopedValueRollback checking(FCheckingCode, true);
        TfrmJOVBaseMain::lbxSectionClickCheck(Index);
        SyncSectionSelection();
        lbxSection->SetItemIndex(Index);
        // Only a line that ended up ticked goes on; an unticked one has no new row to complete.
        if (Index >= 0 && Index == lbxSection->ItemIndex() && lbxSection->Checked(Index)) {
            TStringList lines;
            lines.Assign(lbxSection->Items().ToQStringList());
            QString modifiers;
            // Works on a copy of the lines. The resolved line is then put back into the list box,
            // and its piece 4 supplies the row's modifiers.
            ResolveProcedureModifiers(lines, Index, modifiers);
            const QString line = lines[Index];
            {
                const QScopedValueRollback updating(FUpdatingGrid, true);
                lbxSection->Items().Put(Index, line);
                // Ticked again in case replacing the text drops the tick.
                lbxSection->SetChecked(Index, true);
            }
            const QString section = CurrentSectionName();
            for (int row = 0; row < lstCaptionList->Count(); ++row) {
                // Finds the first selected row with the same section, code and narrative. A line
                // "A^Name^^x;" matches code A and narrative Name and gives that row the modifiers
                // "x;". A provider the row already has is kept; 0 is replaced by the encounter's
                // provider.
                TJOVProc* procedure = GridProc(row);
                if (!GridSelected(row) || !procedure || procedure->Category != section ||
                    procedure->Code != Piece(line, u'^', 1) || procedure->Narrative != Piece(line, u'^', 2))
                    continue;
                if (procedure->ProcProvider == 0)
                    procedure->ProcProvider = EncounterProviders().JOVProvider();
                procedure->Modifiers = Piece(line, u'^', 4);
                break;
            }
            RefreshGridCaptions();
            lbxSection->SetItemIndex(Index);
        }
    }
    UpdateModifierList();
}

// Shows what the selected rows share. Differing quantities leave the field empty, and differing
// providers show the encounter's provider; neither changes the rows themselves.
void TfrmProcedures::RefreshDetailControls() {
    TfrmJOVBaseMain::RefreshDetailControls();
    if (FUpdateCount != 0)
        return;
    TGridUpdate update(*this);
    const bool any = GridSelCount() > 0;
    for (QWidget* control : std::initializer_list<QWidget*>{lblProcQty, txtProcQty, spnProcQty, lblProvider,
                                                            cboProvider})
        control->setEnabled(any);
    // Makes spnProcQtyChange ignore the setValue calls below. Taken as edits, they would turn rows
    // with quantities 2 and 5 both into 1, the spin value used for a mixed selection.
    const QScopedValueRollback settingQuantity(FSettingQuantity, true);
    if (!any) {
        txtProcQty->clear();
        if (!FProviderChanging)
            cboProvider->SetItemIndex(-1);
        return;
    }
    bool sameQuantity = true;
    bool sameProvider = true;
    const TJOVProc* first = nullptr;
    for (int row = 0; row < lstCaptionList->Count(); ++row) {
        const TJOVProc* procedure = GridProc(row);
        if (!GridSelected(row) || !procedure)
            continue;
        // The first selected procedure is the yardstick the others are compared with, so a single
        // row agrees with itself.
        if (!first) {
            first = procedure;
            continue;
        }
        sameQuantity = sameQuantity && procedure->Quantity == first->Quantity;
        sameProvider = sameProvider && procedure->ProcProvider == first->ProcProvider;
    }
    if (!first)
        return;
    // A shared quantity outside 1 to 999 is shown as empty too. The spin box then stands at 1, so
    // the next step up gives all selected procedures 2, while a step down does nothing.
    if (sameQuantity && first->Quantity >= kMinQuantity && first->Quantity <= kMaxQuantity) {
        spnProcQty->setValue(first->Quantity);
        txtProcQty->setText(QString::number(first->Quantity));
        txtProcQty->setCursorPosition(txtProcQty->text().size());
    } else {
        spnProcQty->setValue(1);
        txtProcQty->clear();
    }
    // While cboProviderChange is passing on a choice, the combo already shows it and is left
    // alone.
    if (FProviderChanging)
        return;
    if (sameProvider)
        ShowProvider(first->ProcProvider);
    else
        cboProvider->SetExactByIEN(EncounterProviders().JOVProvider(), EncounterProviders().JOVProviderName());
}

// Selects the provider if the combo can find it. Otherwise the name comes from the encounter's
// provider list, then from the encounter's own provider if the IEN is the same, and is left empty
// if neither knows it.
void TfrmProcedures::ShowProvider(qint64 IEN) {
    if (IEN == 0) {
        cboProvider->SetItemIndex(-1);
        cboProvider->SetText(QString());
        return;
    }
    if (cboProvider->SelectByIEN(IEN) >= 0)
        return;
    TJOVProviderList& providers = EncounterProviders();
    const int index = providers.IndexOfProvider(QString::number(IEN));
    const QString name = index >= 0 ? providers.GetProviderData(index).Name
                         : IEN == providers.JOVProvider() ? providers.JOVProviderName()
                                                          : QString();
    cboProvider->SetExactByIEN(IEN, name);
}

void TfrmProcedures::txtProcQtyChange() {
    if (FSettingQuantity || FUpdateCount != 0)
        return;
    bool ok = false;
    const int value = txtProcQty->text().toInt(&ok);
    // An empty field changes no procedure.
    if (!ok)
        return;
    {
        // The spin box follows under the flag; its valueChanged would otherwise apply the same
        // quantity a second time.
        const QScopedValueRollback settingQuantity(FSettingQuantity, true);
        spnProcQty->setValue(value);
    }
    ApplyQuantity(value);
}

void TfrmProcedures::spnProcQtyChange(int Value) {
    if (FSettingQuantity || FUpdateCount != 0)
        return;
    {
        const QScopedValueRollback settingQuantity(FSettingQuantity, true);
        txtProcQty->setText(QString::number(Value));
    }
    ApplyQuantity(Value);
}

// Does no range check of its own: the validator and the spin box range keep the values that reach
// it within 1 to 999.
void TfrmProcedures::ApplyQuantity(int Value) {
    for (int row = 0; row < lstCaptionList->Count(); ++row)
        if (TJOVProc* procedure = GridProc(row); procedure && GridSelected(row))
            procedure->Quantity = Value;
    RefreshGridCaptions();
}

// A change without a selected item, or with an IEN of 0 or less, leaves the procedures as they
// are, so emptying the combo does not remove a provider already assigned.
void TfrmProcedures::cboProviderChange() {
    if (FUpdateCount != 0 || cboProvider->ItemIndex() < 0)
        return;
    const qint64 ien = cboProvider->ItemIEN();
    if (ien <= 0)
        return;
    for (int row = 0; row < lstCaptionList->Count(); ++row)
        if (TJOVProc* procedure = GridProc(row); procedure && GridSelected(row))
            procedure->ProcProvider = ien;
    // Keeps RefreshDetailControls, if the caption refresh leads there, from resetting the combo
    // the user is working in.
    const QScopedValueRollback changing(FProviderChanging, true);
    RefreshGridCaptions();
}

// The encounter's visit category picks the source: category E lists persons without a date, the
// others list providers as of the person class date.
void TfrmProcedures::cboProviderNeedData(const QString& StartFrom, int Direction) {
    if (EncounterData().VisitCategory() == u'E')
        cboProvider->ForDataUse(PersonListPage(StartFrom, Direction));
    else
        cboProvider->ForDataUse(ProviderListPageOnDate(StartFrom, Direction,
                                                       QString::number(EncounterData().PersonClassDate(), 'f', 6)));
}

// Lists the modifiers for the codes of the selected rows or, with none selected, of the current
// line in lbxSection. The checks are updated even if the codes stay the same, since rows with
// equal codes can hold different modifiers.
void TfrmProcedures::UpdateModifierList() {
    if (FUpdateCount != 0)
        return;
    QString codes;
    QString name;
    QStringList narratives;
    for (int row = 0; row < lstCaptionList->Count(); ++row) {
        const TJOVProc* procedure = GridProc(row);
        if (!GridSelected(row) || !procedure)
            continue;
        // Rows with the codes A and B give "A^B^". The first row's narrative serves as the name
        // until a second row replaces it with the text for multiple procedures.
        codes += procedure->Code + u'^';
        name = narratives.isEmpty() ? procedure->Narrative : kMultipleProcedures;
        narratives += procedure->Narrative;
    }
    QString hint = narratives.join(kHintBreak);
    if (narratives.isEmpty() && lbxSection->Count() > 0) {
        // With no current line the index is -1, and the first line of the section is used instead.
        const QString line = lbxSection->Items().Get(std::max(lbxSection->ItemIndex(), 0));
        codes = Piece(line, u'^', 1) + u'^';
        name = hint = Piece(line, u'^', 2);
    }
    QString label = QStringLiteral("Modifiers");
    if (!name.isEmpty() && name != kMultipleProcedures)
        label += QStringLiteral(" for ");
    label += name;
    // The label has a buddy, so a single ampersand would be taken as a shortcut mark; doubled, it
    // is shown as itself.
    lblMod->setText(QString(label).replace(u'&', QStringLiteral("&&")));
    QString prefix = QStringLiteral("Modifiers");
    if (!name.isEmpty() && name != kMultipleProcedures)
        prefix += QStringLiteral(" for ");
    // Narratives X and Y give "Modifiers:" with X and Y each on an indented line of its own,
    // whereas a single X gives "Modifiers for X" on one line.
    lblMod->setToolTip(prefix + (hint.contains(u'\n') ? u':' + kHintBreak + hint : hint));
    // The joined codes act as the key of the loaded list, so the modifiers are fetched again only
    // when they differ from the last ones.
    if (codes != FLastCPTCodes) {
        FLastCPTCodes = codes;
        TStringList modifiers;
        ListCommonModifiers(modifiers, codes, QString());
        const QScopedValueRollback checkingMods(FCheckingMods, true);
        lbMods->Items().Clear();
        lbMods->Items().AddStrings(modifiers);
        lbMods->SetTopRow(0);
    }
    UpdateModifierChecks();
}

void TfrmProcedures::UpdateModifierChecks() {
    const QScopedValueRollback checkingMods(FCheckingMods, true);
    // Stays true unless the list has lines and at least one procedure is selected, as there is
    // otherwise no row a click could change.
    FModsReadOnly = true;
    if (lbMods->Count() > 0) {
        // Collects the rows' modifiers behind one leading semicolon, so that each id stands
        // between two. Rows holding "3;5;" and "5;" give ";3;5;5;" with a count of 2: 5 occurs
        // once per row, 3 does not.
        QString held = QStringLiteral(";");
        int count = 0;
        for (int row = 0; row < lstCaptionList->Count(); ++row)
            if (const TJOVProc* procedure = GridProc(row); procedure && GridSelected(row)) {
                held += procedure->Modifiers;
                ++count;
            }
        if (count > 0)
            FModsReadOnly = false;
        const int current = lbxSection->ItemIndex();
        // With no row selected, the current section line's default modifiers are shown as if one
        // row held them. The list stays read only, and the resolved copy is not written back.
        if (count == 0 && current >= 0) {
            TStringList lines;
            lines.Assign(lbxSection->Items().ToQStringList());
            QString defaults;
            ResolveProcedureModifiers(lines, current, defaults);
            held = u';' + defaults;
            count = 1;
        }
        for (int line = 0; line < lbMods->Count(); ++line)
            lbMods->SetCheckedState(line,
                                    ModifierCheckState(held, Piece(lbMods->Items().Get(line), u'^', 1), count));
    }
    // Read only, the list shows the line's defaults and looks inactive.
    if (FModsReadOnly)
        FModsROChecked = lbMods->CheckedString();
    QPalette colours = lbMods->palette();
    colours.setColor(QPalette::Text, palette().color(FModsReadOnly ? QPalette::Disabled : QPalette::Active,
                                                     QPalette::WindowText));
    lbMods->setPalette(colours);
}

void TfrmProcedures::lbModsClickCheck(int Index) {
    if (FCheckingMods || Index < 0)
        return;
    // The list can still be clicked while read only, so a click is undone by restoring the checks
    // UpdateModifierChecks saved. The flag keeps the restoring from being handled as another
    // click.
    if (FModsReadOnly) {
        const QScopedValueRollback checkingMods(FCheckingMods, true);
        lbMods->SetCheckedString(FModsROChecked);
        return;
    }
    if (FUpdateCount != 0)
        return;
    const QString ien = Piece(lbMods->Items().Get(Index), u'^', 1);
    const QString entry = ien + u';';
    const bool checked = lbMods->Checked(Index);
    bool changed = false;
    {
        TGridUpdate update(*this);
        for (int row = 0; row < lstCaptionList->Count(); ++row) {
            TJOVProc* procedure = GridProc(row);
            if (!procedure || !GridSelected(row))
                continue;
            // The leading semicolon makes whole ids match, so 5 is not found in "15;". Removing 5
            // from "3;5;" goes from ";3;5;" to ";3;", and dropping the first character leaves
            // "3;".
            QString held = u';' + procedure->Modifiers;
            const bool present = held.contains(u';' + entry);
            // Rows already in the wanted state are skipped, so checking a grayed line adds the
            // modifier just to those lacking it and creates no duplicates.
            if (checked && !present) {
                procedure->Modifiers += entry;
                changed = true;
            } else if (!checked && present) {
                procedure->Modifiers = held.replace(u';' + entry, QStringLiteral(";")).mid(1);
                changed = true;
            }
        }
    }
    if (changed)
        RefreshGridCaptions();
}

void TfrmProcedures::SetFontSize(int NewFontSize) {
    TfrmJOVBaseMain::SetFontSize(NewFontSize);
    // Done after the base class has applied the font size, so that the modifiers take the width
    // pnlGridRight has by then.
    pnlModifiers->resize(pnlGridRight->width(), pnlModifiers->height());
}

void TfrmProcedures::CleanUp() {
    TfrmJOVBaseMain::CleanUp();
    cboProvider->SetItemIndex(-1);
    cboProvider->SetText(QString());
    txtProcQty->clear();
    // If unchecking a line raises OnClickCheck, the flag stops it from being read as the user
    // removing that modifier from the selected rows.
    const QScopedValueRollback checkingMods(FCheckingMods, true);
    for (int line = 0; line < lbMods->Count(); ++line)
        lbMods->SetChecked(line, false);
}

void TfrmProcedures::resizeEvent(QResizeEvent* Event) {
    TfrmJOVBaseMain::resizeEvent(Event);
    FormResize();
}

// Recomputes the tab stops of both lists from their current widths, so it runs on a form resize as
// well as on a move of the modifier splitter.
void TfrmProcedures::FormResize() {
    const int average = QFontMetrics(font()).averageCharWidth();
    // Negative once the list is wider than the other terms together: a character width of 6, a
    // scroll bar of 16 and a list of 300 give -260.
    FSectionTabs[0] = average + VScrollBarWidth() - lbxSection->width() + 18;
    ApplySectionTabPositions();
    // With the same 6 and 16, a list 150 wide starts at 150 - 24 - 16 - 18 = 92. The stops then
    // run 92, 124, 156 and so on up to 700, in pixels.
    const int start = lbMods->width() - 4 * average - VScrollBarWidth() - 18;
    // Too narrow a list keeps the stops it has.
    if (start <= 0)
        return;
    QStringList stops;
    for (int i = 0; i < 20; ++i)
        stops += QString::number(start + 32 * i);
    lbMods->SetTabPositions(stops.join(u','));
}

bool TfrmProcedures::eventFilter(QObject* Watched, QEvent* Event) {
    // Up and Down step the quantity as the spin button's arrows do.
    if (Watched == txtProcQty && Event->type() == QEvent::KeyPress && txtProcQty->isEnabled()) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // stepBy raises valueChanged, through which spnProcQtyChange updates the text and the
            // selected rows; the range stops it at 1 and 999. Returning true keeps the key from
            // the edit itself.
            spnProcQty->stepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return TfrmJOVBaseMain::eventFilter(Watched, Event);
}
