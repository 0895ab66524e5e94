/*
 * Runs the modal code search dialog and hands its chosen line back to the caller. PickLexiconCode
 * creates the form, sets its application, date, message and extend flag before showing it, then
 * reads the code or rethrows a captured failure. Inside, both search buttons lead to DoSearch,
 * which fills the tree; the tree's current node then decides whether OK is offered, and cmdOKClick
 * turns that node into the result line. FExtend, FI10Active and the default button are shared by
 * these steps, so the order of changes to them matters. The window bounds outlive each form in a
 * file-level variable.
 */
#include "fJOVLex.h"

#include "fEncounterFrame.h"
#include "fTreeGridFrame.h"
#include "uFailureCapture.h"
#include "uLexSearch.h"

#include "access/FormClassRegistry.h"
#include "common/FontHelpers.h"
#include "common/MessageBox.h"
#include "common/Pieces.h"
#include "controls/GuardedHandler.h"
#include "data/Encounter.h"
#include "data/JOVData.h"
#include "data/User.h"
#include "data/rJOV.h"
#include "data/rProblemEdit.h"
#include "data/rServerDate.h"
#include "data/uCore.h"

#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// The registration happens as a side effect of constructing this static object, so the object must
// stay although no code here refers to it.
const TFormClassRegistration JOVLexClass(QStringLiteral("TfrmJOVLex"),
                                         QStringLiteral("(('Component = txtSearch' 'Status = stsDefault')"
                                                        " ('Component = tgfLex' 'Status = stsDefault'))"));

// Marks bounds that were not stored yet. RestoreLexFormBounds tests Left alone, because
// RememberLexFormBounds fills all four fields together.
constexpr int kNoBounds = -9999;
struct TLexBounds {
    int Left = kNoBounds;
    int Top = kNoBounds;
    int Width = kNoBounds;
    int Height = kNoBounds;
};
TLexBounds gLexBounds;

// Tab focus lets keyboard and screen reader users reach the label. Plain text format matters
// because the status and search labels show typed or passed-in text, which must not be read as
// markup.
QLabel* FocusableLabel(const QString& Text, const QString& Name, QWidget* Parent) {
    auto* label = new QLabel(Text, Parent);
    label->setObjectName(Name);
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::TabFocus);
    return label;
}

// Auto-default is off because Qt would otherwise make a focused button the default one, and
// MakeDefault has to remain the one that decides this.
QPushButton* Button(const QString& Text, const QString& Name, const QString& Hint, QWidget* Parent) {
    auto* button = new QPushButton(Text, Parent);
    button->setObjectName(Name);
    button->setToolTip(Hint);
    button->setAutoDefault(false);
    return button;
}

// The available area of the form's screen, else of the primary one. The fixed rectangle keeps the
// size arithmetic of the callers meaningful when there is no screen at all.
QRect MonitorOf(const QWidget& Form) {
    const QScreen* screen = Form.screen() ? Form.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

// The initialisers run in the order the header declares the members, so each panel must be
// declared before the controls that take it as parent. The handlers are connected last, when every
// control they touch exists.
TfrmJOVLex::TfrmJOVLex(TComponent* AOwner, QWidget* Parent)
    : TfrmBase508Form(AOwner, Parent),
      pnlSearch(new QWidget(this)),
      lblSearch(FocusableLabel(QStringLiteral("Search for Diagnosis:"), QStringLiteral("lblSearch"), pnlSearch)),
      txtSearch(new QLineEdit(pnlSearch)),
      cmdSearch(Button(QStringLiteral("&Search"), QStringLiteral("cmdSearch"),
                       QStringLiteral("Click to execute the search."), pnlSearch)),
      pnlList(new QWidget(this)),
      lblSelect(FocusableLabel(QStringLiteral("Select from one of the following items:"), QStringLiteral("lblSelect"),
                               pnlList)),
      tgfLex(new TTreeGridFrame(pnlList)),
      pnlStatus(new QWidget(pnlList)),
      lblStatus(FocusableLabel(QString(), QStringLiteral("lblStatus"), pnlStatus)),
      pnlButtons(new QWidget(this)),
      cmdExtendedSearch(
          Button(QStringLiteral("&Extend Search"), QStringLiteral("cmdExtendedSearch"), QString(), pnlButtons)),
      cmdOK(Button(QStringLiteral("&OK"), QStringLiteral("cmdOK"), QStringLiteral("Click to accept selected term."),
                   pnlButtons)),
      cmdCancel(Button(QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"),
                       QStringLiteral("Click to cancel the search."), pnlButtons)) {
    SetName(QStringLiteral("frmJOVLex"));
    setWindowTitle(QStringLiteral("Lookup Other Diagnosis"));
    setAccessibleName(QStringLiteral("Other Diagnosis search dialog"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setMinimumSize(640, 480);
    pnlSearch->setObjectName(QStringLiteral("pnlSearch"));
    pnlList->setObjectName(QStringLiteral("pnlList"));
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setAccessibleName(lblSearch->text());
    lblSearch->setBuddy(txtSearch);
    lblSearch->setWordWrap(true);
    // Stays hidden until a search finds something; DoSearch shows it and hides it again.
    lblSelect->hide();
    lblStatus->setWordWrap(true);

    auto* search = new QGridLayout(pnlSearch);
    search->addWidget(lblSearch, 0, 0, 1, 2);
    search->addWidget(txtSearch, 1, 0);
    search->addWidget(cmdSearch, 1, 1);
    (new QHBoxLayout(pnlStatus))->addWidget(lblStatus);
    auto* list = new QVBoxLayout(pnlList);
    list->addWidget(lblSelect);
    list->addWidget(tgfLex, 1);
    list->addWidget(pnlStatus);
    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->addWidget(cmdExtendedSearch);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlSearch);
    layout->addWidget(pnlList, 1);
    layout->addWidget(pnlButtons);
    setTabOrder(txtSearch, cmdSearch);
    setTabOrder(cmdSearch, tgfLex->tv);
    setTabOrder(tgfLex->tv, cmdExtendedSearch);
    setTabOrder(cmdExtendedSearch, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    cmdExtendedSearch->hide();
    // Hidden and disabled together, as in HideExtendButton; DoSearch offers the button after a
    // plain diagnosis search with matches.
    cmdExtendedSearch->setEnabled(false);
    cmdOK->setEnabled(false);
    MakeDefault(cmdSearch);

    // FormCreate
    TStringList params;
    // Without a signed-on user the parameters are asked for with DUZ 0.
    LoadProblemUserParams(params, User ? User->DUZ() : 0);
    FSuppressCodes = TPLUserParams(params.ToQStringList()).usSuppressCodes;

    // The searches and the code of a choice ask the server: a failure ends the dialog.
    connect(cmdSearch, &QPushButton::clicked, this, Guarded(this, [this] { cmdSearchClick(); }));
    connect(cmdExtendedSearch, &QPushButton::clicked, this, Guarded(this, [this] { cmdExtendedSearchClick(); }));
    connect(cmdOK, &QPushButton::clicked, this, Guarded(this, [this] { cmdOKClick(); }));
    // Cancelling asks nothing of the server, so it runs without the guard.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancelClick(); });
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { txtSearchChange(); });
    connect(tgfLex->tv, &QTreeWidget::currentItemChanged, this, [this] { tgfLexChange(); });
    // The cast relies on every item of this tree being a TLexTreeNode. Opening a node can ask the
    // server, hence the guard.
    connect(tgfLex->tv, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* Item) {
        RunGuarded(this, [this, Item] { tgfLextvExpanding(static_cast<TLexTreeNode*>(Item)); });
    });
    // A double click accepts only a node that is a valid choice; on other nodes it leaves the
    // dialog open.
    connect(tgfLex->tv, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* Item) {
        if (IsLexChoice(static_cast<TLexTreeNode*>(Item)->Data()))
            RunGuarded(this, [this] { cmdOKClick(); });
    });
    // Lets eventFilter see the tree gaining and losing focus.
    tgfLex->tv->installEventFilter(this);
}

// An application other than diagnosis or procedure keeps the captions set in the constructor. The
// accessible name is copied again at the end because the label may have changed.
void TfrmJOVLex::SetApplication(int LexApp) {
    FLexApp = LexApp;
    if (LexApp == kLexDiagnosis) {
        setWindowTitle(QStringLiteral("Lookup Diagnosis"));
        lblSearch->setText(QStringLiteral("Search for Diagnosis:"));
    } else if (LexApp == kLexProcedure) {
        setWindowTitle(QStringLiteral("Lookup Procedure"));
        lblSearch->setText(QStringLiteral("Search for Procedure:"));
    }
    txtSearch->setAccessibleName(lblSearch->text());
}

// Piece 1 of the version decides whether ICD-10 rules apply, piece 2 is the name shown to the
// user. With "10D^ICD-10-CM", for example, FI10Active becomes true, the tooltip reads "Search
// ICD-10-CM Diagnoses..." and the target title starts with "ICD-10-CM:". Must run before the
// dialog is shown, since showEvent reads FI10Active.
void TfrmJOVLex::SetDate(TTBDateTime Date) {
    FDate = Date;
    FICDVersion = LexICDVersion(Date, Encounter ? Encounter->GetICDVersion() : QString(), ICD10Date);
    FI10Active = Piece(FICDVersion, u'^', 1) == u"10D";
    const QString version = Piece(FICDVersion, u'^', 2);
    cmdExtendedSearch->setToolTip(QStringLiteral("Search ") + version + QStringLiteral(" Diagnoses..."));
    tgfLex->SetTargetTitle(version + QStringLiteral(":  "));
}

void TfrmJOVLex::RestoreBounds() {
    FBoundsRestored = RestoreLexFormBounds(*this);
}

// Keeps the first failure and drops later ones, so the caller gets the one that ended the dialog.
// The timer has this form as its context, so it does not fire once the form is gone.
void TfrmJOVLex::Fail(std::exception_ptr E) {
    if (!FFailure)
        FFailure = E;
    SetModalResult(mrAbort);
    // A failure while the window is being shown comes before its modal loop runs.
    QTimer::singleShot(0, this, [this] { SetModalResult(mrAbort); });
}

// Keeps Qt's default flag and the base form's default button in step: FormKeyDown reads the
// latter, while DoSearch and UpdateOKForSelection test the flag.
void TfrmJOVLex::MakeDefault(QPushButton* Button) {
    for (QPushButton* b : {cmdSearch, cmdOK, cmdCancel})
        b->setDefault(b == Button);
    SetDefaultButton(Button);
}

void TfrmJOVLex::HideExtendButton() {
    cmdExtendedSearch->hide();
    cmdExtendedSearch->setEnabled(false);
}

// Changes the width but keeps the height. On a monitor 1920 wide starting at 0, a width of 640
// puts the left edge at (1920 - 640) / 2 = 640.
void TfrmJOVLex::CentreOnMonitor(int Width) {
    const QRect monitor = MonitorOf(*this);
    resize(std::max(Width, minimumWidth()), height());
    move(monitor.left() + (monitor.width() - width()) / 2, monitor.top() + (monitor.height() - height()) / 2);
}

void TfrmJOVLex::showEvent(QShowEvent* Event) {
    TfrmBase508Form::showEvent(Event);
    const bool codes = !FSuppressCodes;
    tgfLex->SetShowCode(codes);
    // The target row needs codes to be visible and a version before ICD-10. The value is kept
    // because an extended search hides the row and cmdSearchClick puts it back.
    FShowTarget = codes && !FI10Active;
    tgfLex->SetShowTargetCode(FShowTarget);
    tgfLex->SetShowDescription(true);
    tgfLex->SetHorizPanelSpace(8);
    tgfLex->SetVertPanelSpace(4);
    // The message goes in front of whatever label SetApplication chose, which is why that call has
    // to come before showing.
    if (!FMessage.isEmpty())
        lblSearch->setText(FMessage + QStringLiteral("\n\n") + lblSearch->text());
    if (!FBoundsRestored)
        CentreOnMonitor(width());
    txtSearch->setFocus();
    // A preset term is searched at once, while the window is still being shown and before its
    // modal loop runs.
    if (FExtend && !txtSearch->text().isEmpty())
        cmdExtendedSearchClick();
}

// Before ICD-10 a diagnosis search starts plain, even if the caller asked for an extended one;
// DoSearch extends it when nothing is found. With ICD-10 active FExtend keeps its value. The code
// system fields are reset here because FillTree only accumulates into them.
void TfrmJOVLex::cmdSearchClick() {
    FCodeSys.clear();
    FSingleCodeSys = true;
    if (FLexApp == kLexDiagnosis && !FI10Active)
        FExtend = false;
    tgfLex->SetShowTargetCode(FShowTarget);
    DoSearch();
}

// The button is hidden after the search, since its results are already the extended ones. FExtend
// is dropped only at the end, as DoSearch reads it throughout; with ICD-10 active it stays set for
// later searches.
void TfrmJOVLex::cmdExtendedSearchClick() {
    FExtend = true;
    FCodeSys.clear();
    FSingleCodeSys = true;
    DoSearch();
    HideExtendButton();
    if (!FI10Active)
        FExtend = false;
}

// Checks the term and its match count before asking for the matches themselves, then updates tree,
// buttons and status. An empty term or too many matches returns early and leaves the tree as it
// was.
void TfrmJOVLex::DoSearch() {
    const QString text = txtSearch->text();
    if (text.isEmpty()) {
        ShowMessageBox(LexEmptySearchText(), QStringLiteral("Information"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    const QString kind = LexSearchKind(FLexApp, FExtend, FICDVersion);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every way out, exceptions included. Qt stacks override cursors, so
    // the nested call through cmdExtendedSearchClick stays balanced.
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    lblStatus->setText(LexSearchingStatus(kind, text));
    const QString upper = text.toUpper();
    const int count = CodeUsageFrequency(upper);
    // A count equal to the limit still goes on to the search; one more is refused.
    if (count > kLexMaxMatches) {
        ShowMessageBox(LexRefineSearchText(text, count), QStringLiteral("Refine Search"), MB_OK | MB_ICONINFORMATION);
        lblStatus->clear();
        tgfLex->lblStatus->clear();
        tgfLex->lblStatus->hide();
        return;
    }
    TStringList found;
    SearchLexicon(found, upper, FLexApp, FDate, FExtend, FI10Active);
    const std::vector<TLexReplyNode> nodes = LexReplyTree(found.ToQStringList());
    QString status;
    if (!nodes.empty()) {
        status = LexMatchesStatus(found.Count(), FExtend, kind);
        FillTree(found.ToQStringList());
        WidenForNodes();
        lblSelect->show();
        tgfLex->setEnabled(true);
        tgfLex->tv->setFocus();
        // When no node fits the typed term, the current item is cleared so that no row counts as
        // the user's choice.
        if (tgfLex->FindNode(upper))
            tgfLex->tv->setFocus();
        else
            tgfLex->tv->setCurrentItem(nullptr);
        // A numeric term such as "250" gets no offer to extend, while "diabetes" does.
        if (!FExtend && FLexApp == kLexDiagnosis && !IsNumeric(text)) {
            cmdExtendedSearch->show();
            cmdExtendedSearch->setEnabled(true);
        }
        // Enter in the tree must not repeat the search. If selecting a node has already made OK
        // the default, this is skipped and OK keeps that role.
        if (cmdSearch->isDefault()) {
            cmdSearch->setDefault(false);
            SetDefaultButton(nullptr);
        }
    } else {
        // A plain diagnosis search without matches is repeated as an extended one. That call sets
        // FExtend, so the nested DoSearch cannot come back here. The return keeps the status it
        // wrote from being overwritten.
        if (!FExtend && FLexApp == kLexDiagnosis) {
            cmdExtendedSearchClick();
            return;
        }
        status = LexMatchesStatus(0, FExtend, kind);
        lblSelect->hide();
        txtSearch->setFocus();
        txtSearch->selectAll();
        cmdOK->setEnabled(false);
        MakeDefault(cmdSearch);
        tgfLex->Clear();
        tgfLex->setEnabled(false);
    }
    lblStatus->setText(status);
    tgfLex->lblStatus->setText(status);
    tgfLex->lblStatus->setVisible(!tgfLex->SelectedNode());
    // Extended results are shown without the target row.
    if (FExtend)
        tgfLex->SetShowTargetCode(false);
}

// Compares each node's code system with that of the node before, so systems A, A, B clear
// FSingleCodeSys and leave B in FCodeSys. Placeholder rows carry no result and are passed over.
void TfrmJOVLex::FillTree(const QStringList& Lines) {
    const std::vector<TLexReplyNode> nodes = LexReplyTree(Lines);
    tgfLex->Fill(nodes);
    for (QTreeWidgetItemIterator it(tgfLex->tv); *it; ++it) {
        const TLexNodeData& node = static_cast<TLexTreeNode*>(*it)->Data();
        if (node.Placeholder)
            continue;
        if (!FCodeSys.isEmpty() && node.CodeSys != FCodeSys)
            FSingleCodeSys = false;
        FCodeSys = node.CodeSys;
    }
}

// Only ever widens the dialog, up to two thirds of the monitor. With a monitor 1920 wide, a
// longest text of 1500 asks for 1530 and gets 1280, while a text of 500 asks for 530 and gets at
// least the minimum of 640. If the right edge then sticks out, the window moves left, but not past
// the monitor's left edge.
void TfrmJOVLex::WidenForNodes() {
    int longest = 0;
    const QFontMetrics metrics = tgfLex->tv->fontMetrics();
    for (QTreeWidgetItemIterator it(tgfLex->tv); *it; ++it)
        longest = std::max(longest, metrics.horizontalAdvance((*it)->text(0)));
    const QRect monitor = MonitorOf(*this);
    const int wanted = std::max(minimumWidth(), std::min(longest + 30, monitor.width() * 2 / 3));
    if (wanted <= width())
        return;
    resize(wanted, height());
    if (x() + width() > monitor.right())
        move(std::max(monitor.left(), monitor.right() - width()), y());
}

// Fetches the sub-terms by the node's own code, passing true for the extend argument whatever
// FExtend holds, and puts them in place of its present children.
void TfrmJOVLex::tgfLextvExpanding(TLexTreeNode* Node) {
    if (!Node || !LexHasSubTerms(Node->Data()))
        return;
    TStringList found;
    SearchLexicon(found, Node->Code(), FLexApp, FDate, true, FI10Active);
    tgfLex->ReplaceChildren(Node, LexReplyTree(found.ToQStringList()));
}

// OK is enabled and made default only for a node that can be chosen. Otherwise it gives up the
// default role if it had it, while a default Search button is left alone.
void TfrmJOVLex::UpdateOKForSelection() {
    const TLexTreeNode* node = tgfLex->SelectedNode();
    const bool choice = node && IsLexChoice(node->Data());
    cmdOK->setEnabled(choice);
    if (choice)
        MakeDefault(cmdOK);
    else if (cmdOK->isDefault()) {
        cmdOK->setDefault(false);
        SetDefaultButton(nullptr);
    }
}

void TfrmJOVLex::tgfLexChange() {
    UpdateOKForSelection();
}

// Results no longer belong to the changed term, so they go, and the width gained in WidenForNodes
// goes with them. With an empty tree the window does not move, which lets PickLexiconCode preset
// the term after restoring the bounds.
void TfrmJOVLex::txtSearchChange() {
    MakeDefault(cmdSearch);
    HideExtendButton();
    if (tgfLex->tv->topLevelItemCount() > 0) {
        tgfLex->Clear();
        cmdOK->setEnabled(false);
        CentreOnMonitor(minimumWidth());
    }
}

// Tests the node again because the method is public and does not depend on the button's state. The
// lambda gets a code from the server for the search date when LexOKLine calls it; if that fails,
// the exception skips mrOk and the dialog does not end as accepted.
void TfrmJOVLex::cmdOKClick() {
    const TLexTreeNode* node = tgfLex->SelectedNode();
    if (!node || !IsLexChoice(node->Data()))
        return;
    FCode = LexOKLine(FLexApp, node->Data(), [this](const QString& VUID) {
        QString code;
        LexiconCodeFor(VUID.toLongLong(), FLexApp, code, FDate);
        return code;
    });
    SetModalResult(mrOk);
}

void TfrmJOVLex::cmdCancelClick() {
    FCode.clear();
    SetModalResult(mrCancel);
}

// Setting Key to 0 marks the key as handled. Ctrl+Enter is left alone, and so is Enter when the
// button it would press is disabled or hidden.
void TfrmJOVLex::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    TfrmBase508Form::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        Key = 0;
        cmdCancelClick();
    } else if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && !(Shift & Qt::ControlModifier)) {
        // Enter presses the focused button, else the default one.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        QPushButton* button = focused ? focused : DefaultButton();
        if (button && button->isEnabled() && button->isVisible()) {
            Key = 0;
            button->click();
        }
    }
}

// Focus can move without the current item changing, so OK is checked again here. The event is
// passed on, not consumed.
bool TfrmJOVLex::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == tgfLex->tv && (Event->type() == QEvent::FocusIn || Event->type() == QEvent::FocusOut))
        UpdateOKForSelection();
    return TfrmBase508Form::eventFilter(Watched, Event);
}

void RememberLexFormBounds(const QWidget& Form) {
    const QRect bounds = Form.geometry();
    gLexBounds = {bounds.left(), bounds.top(), bounds.width(), bounds.height()};
}

bool RestoreLexFormBounds(QWidget& Form) {
    if (gLexBounds.Left == kNoBounds)
        return false;
    Form.setGeometry(gLexBounds.Left, gLexBounds.Top, gLexBounds.Width, gLexBounds.Height);
    return true;
}

// Code is emptied first, so it holds nothing if the search ends in an exception. The guard frees
// the form on every path, the rethrow included.
void PickLexiconCode(QString& Code, int LexApp, bool Extend, bool UseDefaultText, const QString& Message,
                     const QString& DefaultText, TTBDateTime Date) {
    Code.clear();
    auto* form = CreateForm<TfrmJOVLex>(frmEncounterFrame);
    const auto release = qScopeGuard([form] { form->Free(); });
    QFont font = form->font();
    font.setPointSize(MainFontSize());
    form->setFont(font);
    form->RestoreBounds();
    // For visit category E the encounter's own date is not used; the server's current time takes
    // its place.
    if (Date == 0)
        Date = EncounterData().VisitCategory() == u'E' ? FetchServerNow() : EncounterData().VisitDateTime();
    if (UseDefaultText && !DefaultText.isEmpty())
        form->txtSearch->setText(LexSearchTerm(DefaultText));
    form->SetApplication(LexApp);
    form->SetDate(Date);
    form->SetMessage(Message);
    // Diagnoses always start extended, so a preset diagnosis term is searched as soon as the
    // dialog shows.
    form->SetExtend(Extend || LexApp == kLexDiagnosis);
    {
        // The capture lives only in this block, so failures go to the form just while it is being
        // shown.
        const TFailureCapture capture([form](std::exception_ptr E) { form->Fail(E); });
        form->ShowModal();
    }
    // Comes before the rethrow, so the bounds are kept after a cancel or a failure too.
    RememberLexFormBounds(*form);
    if (form->Failure())
        std::rethrow_exception(form->Failure());
    Code = LexPickedCode(form->Code(), LexApp, DefaultText);
}

QString PickLexiconCode(int LexApp) {
    QString code;
    PickLexiconCode(code, LexApp);
    return code;
}
