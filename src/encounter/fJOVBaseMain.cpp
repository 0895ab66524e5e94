/*
 * Runs a list page: a section list fills a check list of codes, and ticking a line there adds an
 * item to the grid or removes it. InitTab loads sections and grid rows, then selects the first
 * section; from then on lbSectionClick derives the ticks from the grid, and lbxSectionClickCheck
 * derives the grid from the ticks. FUpdatingGrid keeps the second from answering changes the code
 * makes itself. The grid's row objects belong to the page, which deletes them when a row goes or
 * the page ends. A typed comment stays pending with its row number until WriteComment stores it in
 * the item.
 */
#include "fJOVBaseMain.h"

#include "fEncounterFrame.h"
#include "fHFSearch.h"
#include "fJOVLex.h"
#include "fJOVOther.h"
#include "uEncounterText.h"

#include "access/FormClassRegistry.h"
#include "common/MessageBox.h"
#include "common/Pieces.h"
#include "controls/CaptionListView.h"
#include "controls/GuardedHandler.h"
#include "controls/QLListBox.h"
#include "controls/QLStrings.h"
#include "controls/uQV_Utils.h"
#include "data/JOVData.h"
#include "data/JOVItemSink.h"
#include "platform/AlignLayout.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <utility>

namespace {

const TFormClassRegistration JOVBaseMainClass(QStringLiteral("TfrmJOVBaseMain"),
                                              QStringLiteral("(('Component = lbSection' 'Status = stsDefault')"
                                                             " ('Component = lbxSection' 'Status = stsDefault')"
                                                             " ('Component = btnOther' 'Status = stsDefault')"
                                                             " ('Component = lstCaptionList' 'Status = stsDefault')"
                                                             " ('Component = edtComment' 'Status = stsDefault'))"));

// Compared exactly with section names. A section of this name gets the inactive-code check in
// SyncChecksWithGrid, and its codes are copied to FProblems.
const QString kProblemListItems = QStringLiteral("Problem List Items");

// Sets a flag for the life of the guard, also when an exception passes.
class TFlagOn {
public:
    explicit TFlagOn(bool& Flag) : FFlag(Flag), FWas(std::exchange(Flag, true)) {}
    // Puts back the earlier value rather than false, so a guard nested in another leaves the outer
    // one's setting in force.
    ~TFlagOn() { FFlag = FWas; }
    TFlagOn(const TFlagOn&) = delete;
    TFlagOn& operator=(const TFlagOn&) = delete;

private:
    bool& FFlag;
    bool FWas;
};

// A diagnosis with a non-empty OldNarrative is matched by that text, so it still finds its check
// list line when its Narrative reads differently.
QString NarrativeToMatch(const TJOVItem& Item) {
    if (const auto* diagnosis = dynamic_cast<const TJOVDiag*>(&Item); diagnosis && !diagnosis->OldNarrative.isEmpty())
        return diagnosis->OldNarrative;
    return Item.Narrative;
}

// Three columns give "1,2,3", so column n shows piece n of the row's text.
QString GridPieces(int Columns) {
    QStringList pieces;
    for (int i = 1; i <= Columns; ++i)
        pieces << QString::number(i);
    return pieces.join(u',');
}

// Rows of the grid as the page fills it: each copy becomes its row, its object the page's.
class TGridSink : public IJOVItemSink {
public:
    explicit TGridSink(TCaptionListView& Grid) : FGrid(Grid) {}
    // release() hands the object to the row; from here on DeleteGridRow or the page's destructor
    // has to delete it.
    void AddItem(const QString& Line, std::unique_ptr<TObject> Item) override {
        FGrid.AddObject(Line, Item.release());
    }

private:
    TCaptionListView& FGrid;
};

} // namespace

TfrmJOVBaseMain::TfrmJOVBaseMain(TComponent* AOwner, const TJOVListPageSettings& Settings, QWidget* Parent)
    : TfrmJOVBaseGrid(AOwner, Parent),
      pnlMain(NewPanel("pnlMain", this)),
      pnlLeft(NewPanel("pnlLeft", pnlMain)),
      lblSection(new QLabel(QStringLiteral("Section"), pnlLeft)),
      lbSection(new TQLListBox(pnlLeft)),
      btnOther(NewButton("btnOther", Settings.OtherCaption, pnlLeft)),
      pnlMainRight(NewPanel("pnlMainRight", pnlMain)),
      lblList(new QLabel(pnlMainRight)),
      lbxSection(new TQLListBox(pnlMainRight)),
      btnSelectAll(NewButton("btnSelectAll", QStringLiteral("Select &All"), pnlGridBottom)),
      btnRemove(NewButton("btnRemove", QStringLiteral("&Remove"), pnlGridBottom)),
      pnlComments(NewPanel("pnlComments", this)),
      lblComment(new QLabel(QStringLiteral("Comments"), pnlComments)),
      edtComment(new QLineEdit(pnlComments)),
      FJOVListCodesProc(Settings.ListCodes),
      FJOVCode(Settings.JOVCode),
      FOtherTag(Settings.OtherTag),
      FProblems(std::make_unique<TStringList>()),
      FPrepareNewItemText(Settings.PrepareNewItemText) {
    SetName(QString::fromLatin1(Settings.Name));
    setWindowTitle(Settings.PageCaption);
    FTabName = Settings.TabName;
    FSectionTabCount = Settings.SectionTabCount;
    lbSection->setObjectName(QStringLiteral("lbSection"));
    // The list shows piece 3 of a section line. Piece 1 is the number passed to FJOVListCodesProc,
    // and piece 2 is the name compared with an item's Category.
    lbSection->SetPieces(QStringLiteral("3"));
    lbxSection->setObjectName(QStringLiteral("lbxSection"));
    lbxSection->SetPieces(QStringLiteral("2"));
    lbxSection->SetCheckBoxes(true);
    lbxSection->SetHideSelection(true);
    edtComment->setObjectName(QStringLiteral("edtComment"));
    lblSection->setBuddy(lbSection);
    lblList->setBuddy(lbxSection);
    lblComment->setBuddy(edtComment);
    lstCaptionList->SetPieces(GridPieces(Settings.GridColumns));
    // The last column is the wide one: three columns get widths 80, 80 and 300.
    for (int i = 0; i < Settings.GridColumns; ++i)
        lstCaptionList->AddColumn(Settings.GridCaptions.value(i), i + 1 == Settings.GridColumns ? 300 : 80);

    // Sections and check list over the grid, comments under it.
    auto* left = new QVBoxLayout(pnlLeft);
    left->addWidget(lblSection);
    left->addWidget(lbSection, 1);
    left->addWidget(btnOther);
    auto* right = new QVBoxLayout(pnlMainRight);
    right->addWidget(lblList);
    right->addWidget(lbxSection, 1);
    auto* splLeft = new QSplitter(Qt::Horizontal, pnlMain);
    splLeft->setObjectName(QStringLiteral("splLeft"));
    splLeft->addWidget(pnlLeft);
    splLeft->addWidget(pnlMainRight);
    splLeft->setStretchFactor(1, 1);
    auto* main = new QHBoxLayout(pnlMain);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(splLeft);
    auto* comments = new QHBoxLayout(pnlComments);
    comments->addWidget(lblComment);
    comments->addWidget(edtComment, 1);
    auto* bottom = new QHBoxLayout(pnlGridBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addStretch(1);
    bottom->addWidget(btnSelectAll);
    bottom->addWidget(btnRemove);
    pnlMain->resize(width(), 250);
    SetAlign(pnlMain, TAlign::alTop);
    pnlComments->resize(width(), 2 * (StandardLineHeight() + 10));
    SetAlign(pnlComments, TAlign::alBottom);
    SetAlign(pnlGrid, TAlign::alClient);
    setTabOrder(lbSection, lbxSection);
    setTabOrder(lbxSection, btnOther);
    setTabOrder(btnOther, lstCaptionList);
    ApplySectionTabPositions();

    lbSection->OnClick = [this](QObject*) { lbSectionClick(); };
    lbxSection->OnClickCheck = [this](QObject*, int Index) { lbxSectionClickCheck(Index); };
    connect(btnOther, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { btnOtherClick(); }); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { btnSelectAllClick(); });
    // textEdited comes only from the user's typing, not from setText, so showing another row's
    // comment never marks one as pending. The row is noted now because the selection may have
    // moved by the time the text is stored.
    connect(edtComment, &QLineEdit::textEdited, this, [this] {
        FCommentItem = GridIndex();
        FCommentChanged = true;
    });
    connect(edtComment, &QLineEdit::editingFinished, this, [this] { WriteComment(); });
    edtComment->installEventFilter(this);
    // Inside the constructor this reaches this class's version even if a derived page overrides
    // it, so such a page has to refresh its own controls.
    RefreshDetailControls();
}

// Runs while the grid, a child widget, still exists; Qt deletes the children only later, in the
// base destructor.
TfrmJOVBaseMain::~TfrmJOVBaseMain() {
    for (int row = 0; row < lstCaptionList->Count(); ++row)
        delete lstCaptionList->GetObj(row);
}

// The grid is filled before the first section is clicked, since lbSectionClick ticks the lines by
// the items already in the grid. Without sections that step is skipped and the check list stays as
// it is.
void TfrmJOVBaseMain::InitTab(const TCopyItemsMethod& ACopyProc, TListSectionsProc AListProc) {
    TStringList sections;
    AListProc(sections);
    lbSection->Items().Clear();
    lbSection->Items().AddStrings(sections);
    {
        TGridUpdate update(*this);
        TGridSink sink(*lstCaptionList);
        ACopyProc(sink);
    }
    if (lbSection->Count() > 0) {
        lbSection->SetItemIndex(0);
        lbSectionClick();
    }
    ClearGrid();
    RefreshGridCaptions();
}

QString TfrmJOVBaseMain::CurrentSectionName() const {
    const int index = lbSection->ItemIndex();
    return index < 0 ? QString() : Piece(lbSection->Items().Get(index), u'^', 2);
}

TJOVItem* TfrmJOVBaseMain::GridItem(int Row) const {
    return dynamic_cast<TJOVItem*>(lstCaptionList->GetObj(Row));
}

// Without a chosen section only the grid selection is cleared. Without a code procedure the check
// list is emptied.
void TfrmJOVBaseMain::lbSectionClick() {
    ClearGrid();
    const int index = lbSection->ItemIndex();
    if (index < 0)
        return;
    const QString section = lbSection->Items().Get(index);
    TStringList codes;
    if (FJOVListCodesProc)
        FJOVListCodesProc(codes, Piece(section, u'^', 1).toInt());
    {
        // While the flag is on, lbxSectionClickCheck ignores check events, so refilling the list
        // can't add or delete grid rows.
        const TFlagOn updating(FUpdatingGrid);
        lbxSection->Items().Clear();
        lbxSection->Items().AddStrings(codes);
    }
    SyncChecksWithGrid();
    FSectionPopulated = true;
    const QString name = Piece(section, u'^', 3);
    // The label has a buddy, so a single "&" would be taken as a shortcut mark; "A & B" has to be
    // set as "A && B".
    lblList->setText(QString(name).replace(u'&', QStringLiteral("&&")));
    if (name == kProblemListItems)
        FProblems->Assign(codes);
}

// Ticks the lines whose code matches a grid item of the current section; it does not clear ticks
// left from before, so it counts on a freshly filled list. In the problem list section, a match
// whose piece 4 holds "#" or "$" is refused instead: the user is warned and the grid row removed.
void TfrmJOVBaseMain::SyncChecksWithGrid() {
    const TFlagOn updating(FUpdatingGrid);
    if (lbSection->Count() == 0)
        return;
    const QString section = CurrentSectionName();
    const bool problems = section == kProblemListItems;
    // Goes from the bottom up, because deleting a row shifts only the rows below it, which are
    // already done.
    for (int row = lstCaptionList->Count() - 1; row >= 0; --row) {
        TJOVItem* item = GridItem(row);
        if (!item || item->Category != section)
            continue;
        for (int line = 0; line < lbxSection->Count(); ++line) {
            const QString text = lbxSection->Items().Get(line);
            if (!OccursWithin(item->Code, Piece(text, u'^', 1)))
                continue;
            const QString flags = Piece(text, u'^', 4);
            if (!problems || (!flags.contains(u'#') && !flags.contains(u'$'))) {
                lbxSection->SetChecked(line, true);
                continue;
            }
            // The warning reads the item, so it has to come before DeleteGridRow frees it.
            ShowInactiveCodeWarning(*item, flags.contains(u'#'));
            lbxSection->SetChecked(line, false);
            DeleteGridRow(row);
            // The item no longer exists, so the remaining lines must not be compared with it.
            break;
        }
    }
}

// Only the ICD wording names the code. A line flagged with both "#" and "$" gets the ICD wording,
// as the caller tests for "#".
void TfrmJOVBaseMain::ShowInactiveCodeWarning(const TJOVItem& Item, bool ICDCode) {
    QString text = QStringLiteral("The diagnosis of \"") + Item.Narrative + u'"';
    if (ICDCode)
        text += QStringLiteral(" entered for this encounter contains an inactive ICD code of \"") + Item.Code;
    else
        text += QStringLiteral(" entered for this encounter contains an inactive SNOMED CT code");
    text += QStringLiteral(" as of the encounter date, and will be removed.\r\n\r\nPlease select another diagnosis.");
    ShowMessageBox(text, QStringLiteral("Diagnosis Contains Inactive Code"), MB_OK | MB_ICONWARNING);
}

// Brings the grid in line with the whole check list, not just the clicked line. A ticked line with
// a matching row is left alone, a ticked line without one gets a new item, and an unticked line
// loses its matching rows. Rows of other sections are passed over.
void TfrmJOVBaseMain::lbxSectionClickCheck(int Index) {
    if (FUpdatingGrid || FClosing)
        return;
    const QString section = CurrentSectionName();
    for (int line = 0; line < lbxSection->Count(); ++line) {
        const QString text = lbxSection->Items().Get(line);
        const QString code = Piece(text, u'^', 1);
        const QString narrative = Piece(text, u'^', 2);
        const bool checked = lbxSection->Checked(line);
        bool matched = false;
        for (int row = lstCaptionList->Count() - 1; row >= 0; --row) {
            const TJOVItem* item = GridItem(row);
            if (!item || item->Category != section || !OccursWithin(item->Code, code)
                || !OccursWithin(narrative, NarrativeToMatch(*item)))
                continue;
            // One matching row is enough for a ticked line. For an unticked line the loop goes on,
            // so duplicates are deleted too.
            if (checked) {
                matched = true;
                break;
            }
            DeleteGridRow(row);
        }
        if (checked && !matched)
            AddNewItem(code, section, narrative);
    }
    RefreshDetailControls();
}

// Builds the item from one text, code type^code^section^narrative, and leaves the new row as the
// only selected one. The object is made before the text is parsed, because its class decides
// whether piece 6 gets the provider.
void TfrmJOVBaseMain::AddNewItem(const QString& Code, const QString& Section, const QString& Narrative) {
    QString text = FJOVCode + u'^' + Code + u'^' + Section + u'^' + Narrative;
    std::unique_ptr<TJOVItem> item = TJOVItemClass::ForTag(FJOVCode).Create();
    if (dynamic_cast<TJOVProc*>(item.get()))
        SetPiece(text, u'^', 6, QString::number(EncounterProviders().JOVProvider()));
    // Has to come before SetFromString, or the page's changes to the text would not reach the
    // item.
    PrepareNewItemText(text);
    item->SetFromString(text);
    AddGridRow(std::move(item));
    SetGridIndex(lstCaptionList->Count() - 1);
}

void TfrmJOVBaseMain::PrepareNewItemText(QString& Text) {
    // The count is taken before the new row is added: with four rows in the grid the callback gets
    // 4.
    if (FPrepareNewItemText)
        FPrepareNewItemText(Text, lstCaptionList->Count());
}

void TfrmJOVBaseMain::AddGridRow(std::unique_ptr<TJOVItem> Item) {
    // Taken in a statement of its own: within one call release() might run first and leave Item
    // null when ItemStr is called.
    const QString caption = Item->ItemStr();
    lstCaptionList->AddObject(caption, Item.release());
}

// Replaces the grid's rows with a list that leaves out this one, then deletes its object. Pointers
// to the item that a caller still holds are invalid afterwards.
void TfrmJOVBaseMain::DeleteGridRow(int Row) {
    TObject* item = lstCaptionList->GetObj(Row);
    TStringList rows;
    for (int i = 0; i < lstCaptionList->Count(); ++i)
        if (i != Row)
            rows.AddObject(lstCaptionList->Get(i), lstCaptionList->GetObj(i));
    // Keeps a pending comment with its item: if it was typed for row 4, deleting row 2 moves it to
    // 3, and deleting row 4 sets -1.
    if (FCommentItem == Row)
        FCommentItem = -1;
    else if (FCommentItem > Row)
        --FCommentItem;
    lstCaptionList->SetItemsStrings(rows);
    // Deleted last, when the grid no longer refers to it.
    delete item;
}

// FOtherTag chooses the picker: up to 15 the lexicon, 23 the health factors, anything else the
// general one. The choice comes back as code^narrative, and an empty one adds nothing. The new
// item gets an empty section.
void TfrmJOVBaseMain::btnOtherClick() {
    ClearGrid();
    QString code;
    if (FOtherTag <= 15)
        code = PickLexiconCode(FOtherTag);
    else if (FOtherTag == 23)
        PickOtherHealthFactor(code);
    else
        PickOtherJOVItem(code, FOtherTag);
    FocusSafely(btnOther);
    if (!code.isEmpty())
        AddNewItem(Piece(code, u'^', 1), QString(), Piece(code, u'^', 2));
    RefreshDetailControls();
}

// Deletes the selected rows of any section, but clears ticks only for items of the section on
// show, as the check list holds no other lines.
void TfrmJOVBaseMain::btnRemoveClick() {
    {
        const TFlagOn updating(FUpdatingGrid);
        const QString section = CurrentSectionName();
        for (int row = lstCaptionList->Count() - 1; row >= 0; --row) {
            if (!GridSelected(row))
                continue;
            if (const TJOVItem* item = GridItem(row); item && item->Category == section)
                for (int line = 0; line < lbxSection->Count(); ++line) {
                    const QString text = lbxSection->Items().Get(line);
                    if (OccursWithin(item->Code, Piece(text, u'^', 1))
                        && OccursWithin(Piece(text, u'^', 2), item->Narrative))
                        lbxSection->SetChecked(line, false);
                }
            DeleteGridRow(row);
        }
    }
    ClearGrid();
}

void TfrmJOVBaseMain::btnSelectAllClick() {
    {
        TGridUpdate update(*this);
        for (int row = 0; row < lstCaptionList->Count(); ++row)
            SetGridSelected(row, true);
    }
    // RefreshDetailControls stops early while FUpdateCount is nonzero, so it is called after the
    // update scope has ended.
    RefreshDetailControls();
}

// Makes the first check list line that matches the single selected row the current one. With no
// row, several rows, or an item of another section, the index becomes -1.
void TfrmJOVBaseMain::SyncSectionSelection() {
    if (FUpdatingGrid || FClosing)
        return;
    int current = -1;
    if (GridSelCount() == 1)
        if (const TJOVItem* item = GridItem(GridIndex()); item && item->Category == CurrentSectionName())
            for (int line = 0; line < lbxSection->Count() && current < 0; ++line) {
                const QString text = lbxSection->Items().Get(line);
                if (OccursWithin(item->Code, Piece(text, u'^', 1)) && OccursWithin(Piece(text, u'^', 2), item->Narrative))
                    current = line;
            }
    lbxSection->SetItemIndex(current);
}

// The two buttons follow the row count even during an update; the rest waits until FUpdateCount is
// back at 0. The comment box is filled and enabled for exactly one selected row, otherwise it is
// empty and disabled.
void TfrmJOVBaseMain::RefreshDetailControls() {
    const bool rows = lstCaptionList->Count() > 0;
    btnSelectAll->setEnabled(rows);
    btnRemove->setEnabled(rows);
    if (FUpdateCount != 0)
        return;
    TGridUpdate update(*this);
    TfrmJOVBaseGrid::RefreshDetailControls();
    // A pending comment belongs to the row it was typed for, whatever is selected now.
    WriteComment();
    const bool one = GridSelCount() == 1;
    lblComment->setEnabled(one);
    edtComment->setEnabled(one);
    const TJOVItem* item = one ? GridItem(GridIndex()) : nullptr;
    edtComment->setText(item ? item->Comment() : QString());
}

// Rewrites each row's text from its item, with the selection saved before and put back after.
void TfrmJOVBaseMain::RefreshGridCaptions() {
    {
        TGridUpdate update(*this);
        SaveGridSelection();
        for (int row = 0; row < lstCaptionList->Count(); ++row)
            if (const TJOVItem* item = GridItem(row))
                lstCaptionList->Put(row, item->ItemStr());
        RestoreGridSelection();
    }
    RefreshDetailControls();
}

void TfrmJOVBaseMain::WriteComment() {
    if (!FCommentChanged)
        return;
    // Cleared first, so a further call before the next typing does nothing. If the row has been
    // deleted meanwhile, the text is dropped.
    FCommentChanged = false;
    if (TJOVItem* item = GridItem(FCommentItem))
        item->SetComment(edtComment->text());
}

bool TfrmJOVBaseMain::eventFilter(QObject* Watched, QEvent* Event) {
    // A comment never begins with "?".
    if (Watched == edtComment && Event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        // Only a "?" typed at the very start is swallowed; at the end of "Reaction" it goes
        // through.
        if (key->text() == QStringLiteral("?") && (edtComment->text().isEmpty() || edtComment->cursorPosition() == 0))
            return true;
    }
    return TfrmJOVBaseGrid::eventFilter(Watched, Event);
}

// Never refuses the change; it only stores a comment still pending, so that the item is up to date
// before the page is left.
void TfrmJOVBaseMain::AllowTabChange(bool& AllowChange) {
    WriteComment();
}

void TfrmJOVBaseMain::SetFontSize(int NewFontSize) {
    TfrmJOVBaseGrid::SetFontSize(NewFontSize);
    // The sample texts serve as yardsticks: both panels get a width measured from a long caption
    // plus a margin, so they grow with the font.
    pnlGridRight->resize(MainCanvasTextWidth(QStringLiteral("Repeat Contradicated")) + 64, pnlGridRight->height());
    pnlLeft->setMinimumWidth(MainCanvasTextWidth(QStringLiteral("Other Education Topics...")) + 32);
    pnlMain->resize(pnlMain->width(), height() / 4);
    SizeButtonToCaption(btnSelectAll, false);
    SizeButtonToCaption(btnRemove, false);
    SizeButtonToCaption(btnOther, true);
}

// During construction FSectionTabs still holds zeros, so a page that sets its own stops must call
// this again afterwards.
void TfrmJOVBaseMain::ApplySectionTabPositions() {
    lbxSection->SetTabPositions(SectionTabPositions());
}

// Empties the grid by selecting and removing all its rows, which also drops any pending comment's
// row.
void TfrmJOVBaseMain::CleanUp() {
    btnSelectAllClick();
    btnRemoveClick();
    edtComment->clear();
    // btnRemoveClick unticks only lines that match a removed row, so the rest are cleared here,
    // with the flag on to keep lbxSectionClickCheck out.
    const TFlagOn updating(FUpdatingGrid);
    for (int line = 0; line < lbxSection->Count(); ++line)
        lbxSection->SetChecked(line, false);
}

// Gives a hint only while the current section line is also selected, otherwise an empty text.
QString TLBSectionManager::GetItemInstructions() const {
    const int index = FPage.lbSection->ItemIndex();
    if (index >= 0 && FPage.lbSection->Selected(index))
        return QStringLiteral("Press space bar to populate ") + FPage.TabName() + QStringLiteral(" section");
    return {};
}

// Empty until lbSectionClick has filled the check list once. With the tab name "Exams" and 12
// lines it reads "Exams section populated with 12 items".
QString TLBSectionManager::GetState() const {
    if (!FPage.SectionPopulated())
        return {};
    return FPage.TabName() + QStringLiteral(" section populated with ") + QString::number(FPage.lbxSection->Count())
           + QStringLiteral(" items");
}
