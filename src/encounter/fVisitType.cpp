/*
 * Runs the visit type page: a section fills the visit lines, the checked line becomes the
 * encounter's visit type, and its modifiers and the encounter's providers are edited beside it.
 * The shared encounter objects hold the data, and the lists are refilled from them after changes.
 * SectionClick, lbxVisitsClickCheck and RefreshModifiers lead into one another, so FChecking and
 * FCheckingMods mark the checks made by code. List lines are "^"-separated and are looked up by
 * their leading pieces, not by what they show.
 */
#include "fVisitType.h"

#include "fEncounterFrame.h"
#include "fVisitRelated.h"
#include "uModifierChecks.h"

#include "access/FormClassRegistry.h"
#include "common/Pieces.h"
#include "controls/QLComboBox.h"
#include "controls/QLListBox.h"
#include "controls/QLStrings.h"
#include "controls/uQV_Utils.h"
#include "data/JOVData.h"
#include "data/JOVItems.h"
#include "data/JOVProviderList.h"
#include "data/User.h"
#include "data/rJOVForms.h"
#include "data/rListPages.h"
#include "data/uCore.h"
#include "platform/AlignLayout.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

TfrmVisitType* frmVisitType = nullptr;

namespace {

const TFormClassRegistration VisitTypeClass(QStringLiteral("TfrmVisitType"),
                                            QStringLiteral("(('Component = lstVTypeSection' 'Status = stsDefault')"
                                                           " ('Component = memSCDisplay' 'Status = stsDefault'))"));

const QString kPrimarySuffix = QStringLiteral(" (Primary)");

TQLListBox* NewList(const char* Name, const QString& Caption, QWidget* Parent) {
    auto* list = new TQLListBox(Parent);
    list->setObjectName(QString::fromLatin1(Name));
    list->SetCaption(Caption);
    return list;
}

// Buddy may be null for a label built before its control; the constructor then sets it once the
// control exists.
QLabel* NewLabel(const char* Name, const QString& Text, QWidget* Buddy, QWidget* Parent) {
    auto* label = new QLabel(Text, Parent);
    label->setObjectName(QString::fromLatin1(Name));
    label->setBuddy(Buddy);
    return label;
}

} // namespace

TfrmVisitType::TfrmVisitType(TComponent* AOwner, QWidget* Parent)
    : TfrmJOVBase(AOwner, Parent),
      pnlTop(NewPanel("pnlTop", this)),
      lstVTypeSection(NewList("lstVTypeSection", QStringLiteral("Type of Visit"), pnlTop)),
      lbxVisits(NewList("lbxVisits", QStringLiteral("Section Name"), pnlTop)),
      lblMod(NewLabel("lblMod", QStringLiteral("Modifiers"), nullptr, pnlTop)),
      lbMods(NewList("lbMods", QStringLiteral("Modifiers"), pnlTop)),
      pnlMiddle(NewPanel("pnlMiddle", this)),
      memSCDisplay(new QPlainTextEdit(pnlMiddle)),
      fraVisitRelated(new TfraVisitRelated(pnlMiddle)),
      pnlBottom(NewPanel("pnlBottom", this)),
      lblPtProvider(NewLabel("lblPtProvider", QStringLiteral("Available providers"), nullptr, pnlBottom)),
      cboPtProvider(new TQLComboBox(pnlBottom)),
      btnAdd(NewButton("btnAdd", QStringLiteral("Add"), pnlBottom)),
      btnDelete(NewButton("btnDelete", QStringLiteral("Remove"), pnlBottom)),
      btnPrimary(NewButton("btnPrimary", QStringLiteral("Primary"), pnlBottom)),
      lblProviders(NewLabel("lblProviders", QStringLiteral("Current providers for encounter"), nullptr, pnlBottom)),
      lbProviders(NewList("lbProviders", QStringLiteral("Current providers for this encounter"), pnlBottom)) {
    SetName(QStringLiteral("frmVisitType"));
    setWindowTitle(QStringLiteral("Encounter VisitType"));
    FTabName = EncounterTabs::VisitType;
    // Only the third piece is shown. SectionClick uses the first as the section's number, and the
    // second is the name matched against the visit type's category.
    lstVTypeSection->SetPieces(QStringLiteral("3"));
    // The click goes by way of the encounter frame instead of straight to SectionClick here, and
    // does nothing while there is no frame.
    lstVTypeSection->OnClick = [](QObject*) {
        if (frmEncounterFrame)
            frmEncounterFrame->SectionClick(VisitTypeSectionTag);
    };
    lbxVisits->SetCheckBoxes(true);
    // The pieces shown start at the third; the code and narrative in the first two stay available
    // to IsVisitType and lbxVisitsClickCheck.
    lbxVisits->SetPieces(QStringLiteral("3,4,5"));
    lbxVisits->OnClick = [this](QObject*) { RefreshModifiers(); };
    lbxVisits->OnClickCheck = [this](QObject*, int Index) { lbxVisitsClickCheck(Index); };
    lbMods->SetCheckBoxes(true);
    lbMods->SetPieces(QStringLiteral("2,3"));
    lbMods->OnClickCheck = [this](QObject*, int Index) { lbModsClickCheck(Index); };
    lblMod->setBuddy(lbMods);
    memSCDisplay->setObjectName(QStringLiteral("memSCDisplay"));
    memSCDisplay->setAccessibleName(QStringLiteral("Service Connection && Rated Disabilities"));
    memSCDisplay->setReadOnly(true);
    memSCDisplay->installEventFilter(this);
    cboPtProvider->setObjectName(QStringLiteral("cboPtProvider"));
    cboPtProvider->SetCaption(QStringLiteral("Available providers"));
    cboPtProvider->SetStyle(TQLComboStyle::qlcsSimple);
    cboPtProvider->SetLongList(true);
    cboPtProvider->SetPieces(QStringLiteral("2,3"));
    cboPtProvider->SetLookupPiece(2);
    lblPtProvider->setBuddy(cboPtProvider);
    lbProviders->SetPieces(QStringLiteral("2"));
    lblProviders->setBuddy(lbProviders);

    // Sections, visit lines and modifiers over the memo and questions, the providers under them.
    auto* mods = new QVBoxLayout;
    mods->addWidget(lblMod);
    mods->addWidget(lbMods, 1);
    auto* top = new QHBoxLayout(pnlTop);
    top->addWidget(lstVTypeSection, 1);
    top->addWidget(lbxVisits, 2);
    top->addLayout(mods, 1);
    auto* middle = new QHBoxLayout(pnlMiddle);
    middle->addWidget(memSCDisplay, 1);
    middle->addWidget(fraVisitRelated);
    auto* available = new QVBoxLayout;
    available->addWidget(lblPtProvider);
    available->addWidget(cboPtProvider, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnPrimary);
    buttons->addStretch(1);
    auto* current = new QVBoxLayout;
    current->addWidget(lblProviders);
    current->addWidget(lbProviders, 1);
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->addLayout(available, 1);
    bottom->addLayout(buttons);
    bottom->addLayout(current, 1);
    // The top and bottom panels get a height before they are aligned, since alignment keeps it and
    // leaves the rest to pnlMiddle. FitPanelsAroundQuestions replaces both heights later.
    pnlTop->resize(width(), 200);
    pnlBottom->resize(width(), 160);
    SetAlign(pnlTop, TAlign::alTop);
    SetAlign(pnlBottom, TAlign::alBottom);
    SetAlign(pnlMiddle, TAlign::alClient);
    setTabOrder(lstVTypeSection, lbxVisits);
    setTabOrder(lbxVisits, lbMods);
    setTabOrder(lbMods, memSCDisplay);
    setTabOrder(memSCDisplay, fraVisitRelated);
    setTabOrder(fraVisitRelated, cboPtProvider);
    setTabOrder(cboPtProvider, btnAdd);
    setTabOrder(btnAdd, btnDelete);
    setTabOrder(btnDelete, btnPrimary);
    setTabOrder(btnPrimary, lbProviders);
    setTabOrder(lbProviders, btnOK);

    cboPtProvider->OnNeedData = [this](QObject*, const QString& StartFrom, int Direction, int) {
        cboPtProviderNeedData(StartFrom, Direction);
    };
    cboPtProvider->OnChange = [this](QObject*) { EnableProviderButtons(); };
    cboPtProvider->OnDblClick = [this](QObject*) { btnAddClick(); };
    lbProviders->OnChange = [this](QObject*) { EnableProviderButtons(); };
    lbProviders->OnDblClick = [this](QObject*) { btnDeleteClick(); };
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnPrimary, &QPushButton::clicked, this, [this] { btnPrimaryClick(); });

    // Comes after the handlers are set, so that a request for data or a change raised while the
    // combo is being filled reaches them.
    StartProviderCombo();
    ShowProviders();
}

bool TfrmVisitType::eventFilter(QObject* Watched, QEvent* Event) {
    // Entering the memo starts reading at its beginning.
    if (Watched == memSCDisplay && Event->type() == QEvent::FocusIn)
        memSCDisplay->moveCursor(QTextCursor::Start);
    return TfrmJOVBase::eventFilter(Watched, Event);
}

// Code and narrative must both agree, so two lines with one code and different narratives are told
// apart: code 99213 with "Office Visit" matches a line starting "99213^Office Visit". An empty
// code or a negative index matches nothing.
bool TfrmVisitType::IsVisitType(int Index) const {
    const TJOVProc& visitType = EncounterVisitType();
    return Index >= 0 && !visitType.Code.isEmpty() &&
           Pieces(lbxVisits->Items().Get(Index), u'^', 1, 2) == visitType.Code + u'^' + visitType.Narrative;
}

void TfrmVisitType::SectionClick() {
    const int section = lstVTypeSection->ItemIndex();
    TStringList items;
    // Without a selected section the list stays empty, and the visit lines are cleared below.
    if (section >= 0)
        ListVisitTypesOfSection(items, Piece(lstVTypeSection->Items().Get(section), u'^', 1).toInt());
    {
        // Checks set in this block only show the stored visit type. FChecking keeps
        // lbxVisitsClickCheck from taking them for a new choice and putting the line's defaults
        // over the modifiers already held.
        const QScopedValueRollback checking(FChecking, true);
        lbxVisits->Items().Clear();
        lbxVisits->Items().AddStrings(items);
        // A fresh section has no current line but the visit type's.
        lbxVisits->SetItemIndex(-1);
        for (int i = 0; i < lbxVisits->Count(); ++i) {
            if (IsVisitType(i)) {
                lbxVisits->SetChecked(i, true);
                lbxVisits->SetItemIndex(i);
            }
        }
    }
    // Must run after the block has restored FChecking: RefreshModifiers may check the current
    // line, and that check has to get through to lbxVisitsClickCheck.
    RefreshModifiers();
}

// Selects the first section whose name is the visit type's category and fills the page from it.
// With no visit type, or no such section, the lists stay as they are.
void TfrmVisitType::MatchVType() {
    const TJOVProc& visitType = EncounterVisitType();
    if (visitType.Code.isEmpty())
        return;
    for (int i = 0; i < lstVTypeSection->Count(); ++i) {
        if (Piece(lstVTypeSection->Items().Get(i), u'^', 2) == visitType.Category) {
            lstVTypeSection->SetItemIndex(i);
            SectionClick();
            break;
        }
    }
}

// Makes the check boxes act as a single choice and carries the result into the encounter's visit
// type. A negative index or a check made under FChecking is ignored.
void TfrmVisitType::lbxVisitsClickCheck(int Index) {
    if (FChecking || Index < 0)
        return;
    {
        // Without the flag, unchecking another line would re-enter this method and take the branch
        // that clears the visit type.
        const QScopedValueRollback checking(FChecking, true);
        lbxVisits->SetItemIndex(Index);
        for (int i = 0; i < lbxVisits->Count(); ++i)
            if (i != Index)
                lbxVisits->SetChecked(i, false);
    }
    TJOVProc& visitType = EncounterVisitType();
    if (lbxVisits->Checked(Index)) {
        const QString line = lbxVisits->Items().Get(Index);
        const int section = lstVTypeSection->ItemIndex();
        const QString sectionName = section < 0 ? QString() : Piece(lstVTypeSection->Items().Get(section), u'^', 2);
        // Builds the string from code, section, narrative, a quantity piece of 1 and the primary
        // provider: line "99213^Office Visit" in section "Established" with provider 12 gives
        // "CPT^99213^Established^Office Visit^1^12". Without a selected section that piece is
        // empty.
        visitType.SetFromString(QStringLiteral("CPT^") + Piece(line, u'^', 1) + u'^' + sectionName + u'^' +
                                Piece(line, u'^', 2) + QStringLiteral("^1^") +
                                QString::number(EncounterProviders().PrimaryIEN()));
        // The line's defaults are the visit type's: what shows checked is what is saved.
        TStringList item;
        // ResolveVisitTypeModifiers works on a list and an index, so the line is passed as a list
        // of one. It can change the line, which is why item[0] is put back at Index.
        item.Add(line);
        QString defaults;
        ResolveVisitTypeModifiers(item, 0, defaults);
        lbxVisits->Items().Put(Index, item[0]);
        visitType.Modifiers = defaults;
    } else {
        visitType.Clear();
    }
    RefreshModifiers();
}

// Relists the modifiers for the current visit line and checks those the visit type holds. It can
// change the visit type on the way: a current line that has modifiers but is not the visit type
// gets checked, which runs lbxVisitsClickCheck and, through it, this method again.
void TfrmVisitType::RefreshModifiers() {
    const int current = lbxVisits->ItemIndex();
    const QString line = current < 0 ? QString() : lbxVisits->Items().Get(current);
    const QString codes = current < 0 ? QString() : Piece(line, u'^', 1) + u'^';
    lblMod->setText(current < 0 ? QStringLiteral("Modifiers")
                                : QStringLiteral("Modifiers for ") + Piece(line, u'^', 2));
    // The list goes back to its top only when the code differs from the one listed last, not on a
    // refresh for the same code.
    if (codes != FLastCPTCodes) {
        FLastCPTCodes = codes;
        lbMods->SetTopRow(0);
    }
    TStringList modifiers;
    // The held modifiers are passed only for the visit type's own line; those of another code
    // would not belong to this one.
    ListCommonModifiers(modifiers, codes, IsVisitType(current) ? EncounterVisitType().Modifiers : QString());
    // Stays set to the end of the method, so that filling and checking the list does not reach the
    // visit type through lbModsClickCheck.
    const QScopedValueRollback checkingMods(FCheckingMods, true);
    lbMods->Items().Clear();
    lbMods->Items().AddStrings(modifiers);
    // A line without modifiers ends here, so making it current does not by itself turn it into the
    // visit type.
    if (lbMods->Count() == 0)
        return;
    // A current line that is not the visit type becomes it, with its defaults.
    if (current >= 0 && !IsVisitType(current))
        lbxVisits->SetChecked(current, true);
    // Read after the check above, which may just have replaced the visit type's modifiers with the
    // line's defaults.
    QString held = u';' + EncounterVisitType().Modifiers;
    for (int j = 0; j < lbMods->Count(); ++j)
        lbMods->SetCheckedState(j, ModifierCheckState(held, Piece(lbMods->Items().Get(j), u'^', 1), 1));
}

// Modifiers are kept as entries that each end in ";". The added leading ";" lets an entry be found
// whole, so "2;" is not taken for the end of "12;". Unchecking 12 in "12;34;" turns ";12;34;" into
// ";34;", and mid(1) leaves "34;". Checking 56 appends it, giving "12;34;56;", unless it is
// already held.
void TfrmVisitType::lbModsClickCheck(int Index) {
    if (FCheckingMods || Index < 0)
        return;
    TJOVProc& visitType = EncounterVisitType();
    const QString entry = Piece(lbMods->Items().Get(Index), u'^', 1) + u';';
    QString held = u';' + visitType.Modifiers;
    const bool present = held.contains(u';' + entry);
    if (lbMods->Checked(Index) && !present)
        visitType.Modifiers += entry;
    else if (!lbMods->Checked(Index) && present)
        visitType.Modifiers = held.replace(u';' + entry, QStringLiteral(";")).mid(1);
}

// Offers the first provider found: the pending one for true, then the pending one for false, then
// the user. With none of them, and no User object, the combo starts with IEN 0.
void TfrmVisitType::StartProviderCombo() {
    const TJOVProviderList& providers = EncounterProviders();
    qint64 ien = providers.PendingIEN(true);
    QString name = providers.PendingName(true);
    if (ien == 0) {
        ien = providers.PendingIEN(false);
        name = providers.PendingName(false);
    }
    if (ien == 0 && User) {
        ien = User->DUZ();
        name = User->Name();
    }
    // The list is positioned by name first, so that the entry to select by IEN is among the loaded
    // ones.
    cboPtProvider->InitLongList(name);
    cboPtProvider->SelectByIEN(ien);
}

// Serves the combo one page at a time. Visit category E lists persons without regard to a date;
// other categories list the providers for the encounter's person class date. The date is written
// with six decimals, as in 3120101.500000, because number's default format keeps just six
// significant digits and would lose part of it.
void TfrmVisitType::cboPtProviderNeedData(const QString& StartFrom, int Direction) {
    const TJOVData& data = EncounterData();
    if (data.VisitCategory() == u'E')
        cboPtProvider->ForDataUse(PersonListPage(StartFrom, Direction));
    else
        cboPtProvider->ForDataUse(
            ProviderListPageOnDate(StartFrom, Direction, QString::number(data.PersonClassDate(), 'f', 6)));
}

// Providers marked Delete stay in the encounter's list but get no row, so a row number is not an
// index into that list. The handlers therefore go from one to the other by the IEN in the first
// piece, as in "12^Name (Primary)".
void TfrmVisitType::ShowProviders() {
    const TJOVProviderList& providers = EncounterProviders();
    TStringList lines;
    for (int i = 0; i < providers.Count(); ++i) {
        const TJOVProviderRec provider = providers.GetProviderData(i);
        if (provider.Delete)
            continue;
        lines.Add(QString::number(provider.IEN) + u'^' + provider.Name + (provider.Primary ? kPrimarySuffix : QString()));
    }
    lbProviders->Items().Clear();
    lbProviders->Items().AddStrings(lines);
    EnableProviderButtons();
}

// Has to follow a change of either selection or a refill of the list, because the buttons' state
// is not worked out anywhere else. An entry with IEN 0 cannot be added.
void TfrmVisitType::EnableProviderButtons() {
    const bool selected = lbProviders->ItemIndex() >= 0;
    btnDelete->setEnabled(selected);
    btnPrimary->setEnabled(selected);
    btnAdd->setEnabled(cboPtProvider->ItemIndex() >= 0 && cboPtProvider->ItemIEN() != 0);
}

int TfrmVisitType::ProviderRow(const QString& IEN) const {
    for (int i = 0; i < lbProviders->Count(); ++i)
        if (Piece(lbProviders->Items().Get(i), u'^', 1) == IEN)
            return i;
    return -1;
}

void TfrmVisitType::btnAddClick() {
    const int index = cboPtProvider->ItemIndex();
    // A double click in the combo comes here without passing the button, so its enabling condition
    // is tested again.
    if (index < 0 || cboPtProvider->ItemIEN() == 0)
        return;
    const QString ien = QString::number(cboPtProvider->ItemIEN());
    EncounterProviders().AddProvider(ien, Piece(cboPtProvider->Items().Get(index), u'^', 2), false);
    ShowProviders();
    // The refill has rebuilt the rows, so the person is looked up by IEN. Someone who was in the
    // list before is found the same way.
    lbProviders->SetItemIndex(ProviderRow(ien));
    EnableProviderButtons();
}

void TfrmVisitType::btnDeleteClick() {
    const int index = lbProviders->ItemIndex();
    if (index < 0)
        return;
    TJOVProviderList& providers = EncounterProviders();
    // The row is translated to the provider's own index by IEN, since skipped deleted entries
    // shift the two apart. A provider that is not found is left alone, and the rows are refilled
    // either way.
    const int at = providers.IndexOfProvider(Piece(lbProviders->Items().Get(index), u'^', 1));
    if (at >= 0)
        providers.Delete(at);
    ShowProviders();
}

void TfrmVisitType::btnPrimaryClick() {
    const int index = lbProviders->ItemIndex();
    if (index < 0)
        return;
    // The IEN is taken before ShowProviders refills the rows; it is what finds the same person
    // again afterwards.
    const QString ien = Piece(lbProviders->Items().Get(index), u'^', 1);
    TJOVProviderList& providers = EncounterProviders();
    providers.SetPrimaryIdx(providers.IndexOfProvider(ien));
    ShowProviders();
    lbProviders->SetItemIndex(ProviderRow(ien));
    EnableProviderButtons();
    // The refill can leave no row selected and disable the button, and a disabled widget loses the
    // focus. It gets the focus back once the selection has enabled it again.
    FocusSafely(btnPrimary);
}

// The order matters: the questions take the new font first, then their width and minimum height
// are measured, and the panels around them are fitted last from that minimum.
void TfrmVisitType::SetFontSize(int NewFontSize) {
    TfrmJOVBase::SetFontSize(NewFontSize);
    fraVisitRelated->setFontSize(NewFontSize);
    fraVisitRelated->setFixedWidth(MainCanvasTextWidth(QStringLiteral("Shipboard Hazard and Defense XXXX")) + 88);
    const QMargins around = pnlMiddle->layout()->contentsMargins();
    // The panel's layout margins are added because getMinHeight covers the questions alone.
    pnlMiddle->setMinimumHeight(fraVisitRelated->getMinHeight() + around.top() + around.bottom());
    FitPanelsAroundQuestions();
}

void TfrmVisitType::resizeEvent(QResizeEvent* Event) {
    TfrmJOVBase::resizeEvent(Event);
    FitPanelsAroundQuestions();
}

// The questions keep the height they need; the lists over and under them share the rest.
void TfrmVisitType::FitPanelsAroundQuestions() {
    // In a height of 700 with a bar of 40 and a middle panel needing 240, each outer panel gets
    // (700 - 40 - 240) / 2 = 210. In a window too low for that the result is held at 0 instead of
    // going negative.
    const int each = std::max((height() - pnlBottomBar->height() - pnlMiddle->minimumHeight()) / 2, 0);
    // Heights that already fit are left alone, which spares a realignment on a change of width
    // only.
    if (pnlTop->height() == each && pnlBottom->height() == each)
        return;
    pnlTop->resize(pnlTop->width(), each);
    pnlBottom->resize(pnlBottom->width(), each);
    // Resizing the two panels does not move their neighbours; the realignment places them again
    // and gives pnlMiddle what is left.
    Realign(this);
}

// Empties the page's own display and resets the questions' rules. The encounter's provider list is
// not touched, so ShowProviders can fill the rows again from it.
void TfrmVisitType::CleanUp() {
    memSCDisplay->clear();
    lbProviders->Items().Clear();
    EnableProviderButtons();
    fraVisitRelated->CleanUp();
}
