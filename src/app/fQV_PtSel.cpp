/*
 * Lets the user find patients and gather them into the shared SelectedPatients group. The options
 * panel picks a source, SetPtListTop loads its rows at the top of the combo box, and
 * PatientNeedData pages the long list below them. Highlighting a row shows the patient's
 * demographics; selecting it runs the duplicate, sensitive-record, death and similar-name checks
 * before the patient joins the group. SetPtListTop has to read the restricted-list flag before
 * anything is paged or looked up, because that flag decides which server calls are used. The same
 * page also runs as a modal dialog through ShowPatientSelectorModal.
 */
#include "fQV_PtSel.h"

#include "fDupPts.h"
#include "fPtSelDemog.h"
#include "fPtSelOptns.h"
#include "fQV_GroupEncounter.h"
#include "fQV_MainFrame.h"
#include "fQV_SelectedPatients.h"
#include "fRptBox.h"
#include "uQV_Messages.h"

#include "access/KW508AccessibilityRouter.h"
#include "common/MessageBox.h"
#include "common/Pieces.h"
#include "common/TextHelpers.h"
#include "controls/ActionButton.h"
#include "controls/GuardedHandler.h"
#include "controls/KeyClickPanel.h"
#include "controls/QLComboBox.h"
#include "controls/QLStrings.h"
#include "controls/uQV_Utils.h"
#include "data/PatientIds.h"
#include "data/oQV_PtData.h"
#include "data/rPatientLists.h"
#include "data/rPatientLookup.h"
#include "data/uCore.h"
#include "platform/Messages.h"
#include "platform/Screen.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTextOption>
#include <QVBoxLayout>

// Refreshed from the user at each SetPtListTop. Empty means not known yet, and "1" confines paging
// and ID lookups to the user's own list.
QString RestrictedListFlag;
// Handle of the list built for a restricted user. While it is empty, PatientNeedData hands the
// combo box an empty page.
QString RestrictedListId;

namespace {

constexpr int kDefaultList = 11;
constexpr int kClinics = 16;

// The leading "^" leaves the first piece empty, where patient rows carry the DFN. That is how the
// highlight and select code tells these filler rows from patients.
const QString kSeparatorRow = QStringLiteral("^") + QString(76, u'_');
const QString kBlankRow = QStringLiteral("^ ");

// Just the exact text "1" restricts; an empty flag counts as unrestricted here, so SetPtListTop
// stops on an empty flag before it loads anything.
bool IsRestricted() {
    return RestrictedListFlag == QStringLiteral("1");
}

QLabel* HeaderLabel(const char* Name, const QString& Caption) {
    auto* label = new QLabel(Caption);
    label->setObjectName(QString::fromLatin1(Name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

void SpeakIfReading(const QString& Text) {
    if (ScreenReaderFrameworkActive())
        ScreenReaderInstance().Speak(Text);
}

} // namespace

// Builds and wires the page's own widgets only. The four embedded panels come later, in
// InitSelectionPage, so code that may run before then tests their pointers first.
TfrmQVPtSel::TfrmQVPtSel(TComponent* AOwner, QWidget* Parent)
    : TfrmPage(AOwner, Parent),
      pnlTop(new QWidget),
      pnlOptions(new QWidget),
      pnlRight(new QWidget),
      lblSearch(HeaderLabel("lblSearch", QStringLiteral("Search Categories"))),
      lblPatient(new QLabel(QStringLiteral("&Patients"))),
      cboPatient(new TQLComboBox),
      pnlSelect(new QWidget),
      acSelect(new QAction(QStringLiteral("S&elect"), this)),
      acInquiry(new QAction(QStringLiteral("&Inquiry"), this)),
      acOneClickSelection(new QAction(QStringLiteral("One Click Selection"), this)),
      bbSelect(new QPushButton),
      bbInquiry(new QPushButton),
      pnlDemographics(new QWidget),
      lblEncounter(HeaderLabel("lblEncounter", QStringLiteral("Group Encounter"))),
      pnlGroupEncounter(new QWidget),
      pnlSelectedPatients(new QWidget),
      splPatients(new QSplitter(Qt::Vertical)),
      pnlButtons(new QWidget),
      cmdOK(new QPushButton(QStringLiteral("&OK"))),
      cmdCancel(new QPushButton(QStringLiteral("Cancel"))),
      cbOneClick(new QCheckBox) {
    SetName(QStringLiteral("frmQVPtSel"));
    setWindowTitle(QStringLiteral("Patient Selection"));
    for (auto [widget, name] : {std::pair<QWidget*, const char*>{pnlTop, "pnlTop"},
                                {pnlOptions, "pnlOptions"},
                                {pnlRight, "pnlRight"},
                                {pnlSelect, "pnlSelect"},
                                {pnlDemographics, "pnlDemographics"},
                                {pnlGroupEncounter, "pnlGroupEncounter"},
                                {pnlSelectedPatients, "pnlSelectedPatients"},
                                {static_cast<QWidget*>(splPatients), "splPatients"},
                                {pnlButtons, "pnlButtons"},
                                {static_cast<QWidget*>(cmdOK), "cmdOK"},
                                {static_cast<QWidget*>(cmdCancel), "cmdCancel"},
                                {static_cast<QWidget*>(bbSelect), "bbSelect"},
                                {static_cast<QWidget*>(bbInquiry), "bbInquiry"},
                                {static_cast<QWidget*>(cboPatient), "cboPatient"}})
        widget->setObjectName(QString::fromLatin1(name));
    acSelect->setObjectName(QStringLiteral("acSelect"));
    acInquiry->setObjectName(QStringLiteral("acInquiry"));
    acOneClickSelection->setObjectName(QStringLiteral("acOneClickSelection"));
    lblPatient->setObjectName(QStringLiteral("lblPatient"));
    cbOneClick->setObjectName(QStringLiteral("cbOneClick"));
    // It names lists from the server.
    lblPatient->setTextFormat(Qt::PlainText);

    cboPatient->SetStyle(TQLComboStyle::qlcsSimple);
    cboPatient->SetLongList(true);
    // Starting columns only: SetPtListTop replaces the pieces and tab stops to suit each source.
    cboPatient->SetPieces(QStringLiteral("2,3"));
    cboPatient->SetTabPositions(QStringLiteral("20,25,30"));
    cboPatient->SetLookupPiece(2);
    cboPatient->SetSynonymChars(QStringLiteral("<>"));
    cboPatient->SetCharsNeedMatch(1);
    cboPatient->SetUniqueAutoComplete(true);
    cboPatient->setToolTip(
        QStringLiteral("Enter name or use \"Last 4\" (x1234) format. Click Shift+Return to add select the record"));
    cboPatient->SetCaption(lblPatient->text());
    lblPatient->setBuddy(cboPatient);
    cboPatient->OnNeedData = [this](QObject*, const QString& StartFrom, int Direction, int) {
        PatientNeedData(StartFrom, Direction);
    };
    cboPatient->OnChange = [this](QObject*) { RunGuarded(this, [this] { PatientChange(); }); };
    cboPatient->OnMouseClick = [this](QObject*) { RunGuarded(this, [this] { PatientHighlighted(); }); };
    cboPatient->OnKeyPause = [this](QObject*) { RunGuarded(this, [this] { PatientHighlighted(); }); };
    cboPatient->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers Shift) { PatientKeyDown(Key, Shift); };
    cboPatient->OnDblClick = [this](QObject*) { RunGuarded(this, [this] { PatientDblClick(); }); };
    cboPatient->ListBox().OnDrawItem = [this](QObject*, QPainter* Painter, int Index, const QRect& Rect,
                                              QStyle::State State) { DrawPatientRow(Painter, Index, Rect, State); };
    // Focus may land on the combo box or on its inner edit box, so both are watched and
    // eventFilter treats them as one.
    cboPatient->installEventFilter(this);
    cboPatient->EditBox().installEventFilter(this);

    acSelect->setEnabled(false);
    acInquiry->setEnabled(false);
    acOneClickSelection->setCheckable(true);
    acOneClickSelection->setChecked(true);
    connect(acSelect, &QAction::triggered, this, [this] { RunGuarded(this, [this] { SelectExecute(); }); });
    connect(acInquiry, &QAction::triggered, this, [this] { RunGuarded(this, [this] { ShowPatientInquiry(); }); });
    // Connected after setChecked(true), so that first change is not seen here; InitSelectionPage
    // copies the action's state into fOneClickSelection instead.
    connect(acOneClickSelection, &QAction::toggled, this, [this](bool Checked) { fOneClickSelection = Checked; });
    FollowAction(bbSelect, acSelect);
    FollowAction(bbInquiry, acInquiry);
    FollowAction(cbOneClick, acOneClickSelection);
    cbOneClick->hide();
    connect(cmdOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });

    auto* select = new QHBoxLayout(pnlSelect);
    select->setContentsMargins(0, 0, 0, 0);
    select->addWidget(lblPatient, 1);
    select->addWidget(bbSelect);
    select->addWidget(bbInquiry);
    auto* middle = new QVBoxLayout;
    middle->addWidget(pnlSelect);
    middle->addWidget(cboPatient, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(lblSearch);
    left->addWidget(pnlOptions, 1);
    auto* right = new QVBoxLayout(pnlRight);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(pnlDemographics, 1);
    right->addWidget(lblEncounter);
    right->addWidget(pnlGroupEncounter);
    auto* top = new QHBoxLayout(pnlTop);
    top->addLayout(left);
    top->addLayout(middle, 1);
    top->addWidget(pnlRight);
    splPatients->addWidget(pnlTop);
    splPatients->addWidget(pnlSelectedPatients);
    splPatients->setChildrenCollapsible(false);
    // Extra height is shared 3 to 2: of 100 more pixels about 60 go to the search half and 40 to
    // the selected patients, until the limit set in resizeEvent is reached.
    splPatients->setStretchFactor(0, 3);
    splPatients->setStretchFactor(1, 2);
    pnlTop->setMinimumHeight(330);
    pnlOptions->setMinimumWidth(202);
    pnlRight->setMinimumWidth(300);

    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->addWidget(cbOneClick);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    // OK and Cancel have a use only in the modal form, where ShowPatientSelectorModal shows this
    // panel again.
    pnlButtons->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splPatients, 1);
    layout->addWidget(pnlButtons);
    OnCreate = [this](TObject*) { InitSelectionPage(); };
}

// Creates the embedded panels, hooks them to the page and loads the first source. The order
// matters: the callbacks are in place before the first source click, and _Started is set only when
// every panel that SetFontSize touches exists.
void TfrmQVPtSel::InitSelectionPage() {
    _GroupOptions = CreateForm<TfrmPtSelOptns>(this);
    EmbedFormInPanel(_GroupOptions, pnlOptions, TAlign::alClient);
    _GroupOptions->SetCaptionTopProc = [this] { SetCaptionTop(); };
    _GroupOptions->SetPtListTopProc = [this](qint64 IEN) { SetPtListTop(IEN); };

    _GroupDemographics = CreateForm<TfrmPtSelDemog>(this);
    EmbedFormInPanel(_GroupDemographics, pnlDemographics, TAlign::alClient);

    _GroupEncounter = CreateForm<TfrmQV_GroupEncounter>(this);
    EmbedFormInPanel(_GroupEncounter, pnlGroupEncounter, TAlign::alClient);
    pnlGroupEncounter->setFixedHeight(_GroupEncounter->getHeight());

    _SelectedPatients = CreateForm<TfrmQV_SelectedPatients>(this);
    EmbedFormInPanel(_SelectedPatients, pnlSelectedPatients, TAlign::alClient);
    // The main window's "Create Group Note" follows the group as it shrinks too.
    _SelectedPatients->OnListChanged = [this] {
        setActionStatus();
        if (auto* main = qobject_cast<TfrmQVMainFrame*>(MainForm()))
            main->UpdateActionStates();
    };

    // The default source arrives as "name^type": "A^B" gives FDfltSrc "A" and FDfltSrcType "B".
    const QString source = DefaultListSource();
    FDfltSrc = Piece(source, u'^', 1);
    FDfltSrcType = Piece(source, u'^', 2);
    // A restricted user has no choice of source, so the default's name is dropped and the search
    // options are hidden.
    if (User && User->IsRPL() == QStringLiteral("1")) {
        FDfltSrc.clear();
        pnlOptions->hide();
        lblSearch->hide();
    }

    ClearLastPatient();
    // Empty until the first source loads it: it pages only once the restricted-list flag is known.
    cboPatient->Clear();
    _GroupEncounter->Init();
    _GroupOptions->rgPtList->SetItemIndex(0);
    // The click handler is called directly to bring up the first source. This happens for a
    // restricted user too, whose options panel is hidden but still drives the list.
    _GroupOptions->rgPtListClick();
    setActionStatus();
    fOneClickSelection = acOneClickSelection->isChecked();
    // From here on SetFontSize does its full work; before this it would reach panels that may not
    // exist yet.
    _Started = true;
    for (TfrmBase508Form* panel : std::initializer_list<TfrmBase508Form*>{_GroupOptions, _GroupDemographics,
                                                                         _GroupEncounter, _SelectedPatients})
        panel->show();
    // A screen reader hears the headers as the captions of what they head.
    if (ScreenReaderFrameworkActive()) {
        lblSearch->hide();
        lblEncounter->hide();
        _GroupOptions->rgPtList->setTitle(QStringLiteral("Search C&ategories"));
    } else {
        // lblEncounter stays visible above the panel in this case, so the group box needs no title
        // of its own.
        _GroupEncounter->gb->setTitle(QString());
    }
    if (TForm* main = MainForm())
        SetFontSize(main->font().pointSize());
}

// Sets the label over the list for the chosen source. The default source adds its name in brackets
// when it has one. Another source with a name gets a prompt row in place of patients, until an
// entry is picked and SetPtListTop loads the real rows. A reports-only user keeps the plain
// caption and the rows as they are.
void TfrmQVPtSel::SetCaptionTop() {
    lblPatient->setText(QStringLiteral("&Patients"));
    QString name;
    if (!(User && User->IsReportsOnly())) {
        const int type = _GroupOptions->SrcType();
        if (type == kDefaultList) {
            if (!FDfltSrc.isEmpty())
                lblPatient->setText(QStringLiteral("&Patients (") + FDfltSrc + u')');
        } else {
            name = SourceTypeName(type);
        }
    }
    if (!name.isEmpty()) {
        cboPatient->Items().BeginUpdate();
        ClearLastPatient();
        cboPatient->ClearTop();
        cboPatient->SetText(QString());
        // With a source name of "Clinic" the row reads "Select a Clinic...". Its first piece is
        // empty, so SelectExecute turns it away.
        cboPatient->Items().Add(QStringLiteral("^Select a ") + name + QStringLiteral("..."));
        cboPatient->Items().Add(kSeparatorRow);
        cboPatient->Items().Add(kBlankRow);
        cboPatient->InitLongList(QString());
        cboPatient->Items().EndUpdate();
    }
    cboPatient->SetCaption(lblPatient->text());
}

void TfrmQVPtSel::AddSeparatorRows() {
    cboPatient->Items().Add(kSeparatorRow);
    cboPatient->Items().Add(kBlankRow);
}

// Loads the top rows for the current source and entry, then restarts the long list below them. It
// leaves early when the user's flag is missing, when no key can be formed from the choices, or
// when the same list is already loaded.
void TfrmQVPtSel::SetPtListTop(qint64 IEN) {
    // Taken first, since PatientNeedData and PatientChange choose their server calls by it.
    RestrictedListFlag = User ? User->IsRPL() : QString();
    if (RestrictedListFlag.isEmpty()) {
        ShowMessageBox(QStringLiteral("Patient selection list flag not set."), QStringLiteral("Incomplete User Information"),
                       MB_OK);
        return;
    }
    TfrmPtSelOptns& options = *_GroupOptions;
    const int type = options.SrcType();
    const TPtListColumns columns = PatientListColumns(type, FDfltSrc, FDfltSrcType);
    cboPatient->SetPieces(columns.Pieces);
    cboPatient->SetTabPositions(columns.TabPositions);

    const QString rangeID = options.cboDateRange->ItemIndex() >= 0 ? options.cboDateRange->ItemID().toString() : QString();
    // The key stands for source, entry and date range together. An unchanged key returns before
    // the clearing below, so the user's typed text and highlight survive a repeated click.
    const std::optional<QString> key = PatientListKey(type, IEN, rangeID);
    if (!key || *key == options.LastTopList())
        return;
    // Recorded before the load, so a second call with the same choices stops at the test above.
    options.SetLastTopList(*key);

    ClearLastPatient();
    cboPatient->ClearTop();
    cboPatient->SetText(QString());
    TStringList top;
    // A restricted user gets no top rows at all: the else branch builds the list, and the patients
    // appear through paging alone.
    if (!IsRestricted()) {
        switch (type) {
        case 11:
            LoadDefaultPatientList(top);
            break;
        case 12:
            LoadProviderPatients(top, IEN);
            break;
        case 13:
            LoadTeamPatients(top, IEN);
            break;
        case 14:
            LoadSpecialtyPatients(top, IEN);
            break;
        case kClinics:
            // The range ID holds two values split by ";": "A;B" passes A and then B. With no range
            // chosen both are empty.
            LoadClinicPatients(top, options.cboList->ItemIEN(), Piece(rangeID, u';', 1), Piece(rangeID, u';', 2));
            break;
        case 17:
            LoadWardPatients(top, IEN);
            break;
        case 18:
            LoadPTeamPatients(top, IEN);
            break;
        case 19:
            LoadTopPatients(top);
            break;
        default:
            break;
        }
    } else {
        RestrictedListId = MakeRestrictedPatientList(User->RPLList());
        if (RestrictedListId.isEmpty()) {
            ShowMessageBox(QStringLiteral("Assignment of valid QL Team List Needed."),
                           QStringLiteral("Unable to build Patient List"), MB_OK);
            return;
        }
    }
    // isHidden() tells whether the box itself was hidden, whereas isVisible() would also be false
    // while the page around it is not on screen yet.
    const bool listShown = !options.gbList->isHidden();
    // The index is -1 when no entry is chosen; the third piece is then passed as empty text, and
    // no row is read.
    const int entry = options.cboList->ItemIndex();
    lblPatient->setText(PatientListLabel(lblPatient->text(), type, listShown, options.cboList->Text(), entry >= 0,
                                         entry >= 0 ? Piece(options.cboList->Items().Get(entry), u'^', 3) : QString()));
    cboPatient->Items().AddStrings(top);
    if (top.Count() > 0)
        AddSeparatorRows();
    cboPatient->SetCaption(lblPatient->text());
    cboPatient->InitLongList(QString());
}

// Supplies one page of the long list each time the combo box asks for more, from all patients or
// from the restricted list.
void TfrmQVPtSel::PatientNeedData(const QString& StartFrom, int Direction) {
    const int count = cboPatient->Items().Count();
    // Rows beyond ShortCount belong to the long list. With 5 top rows and 5 in all, nothing is
    // paged yet and lastDFN is empty; with 49 in all, row 48 gives the DFN to go on from. Without
    // the test a top row would be taken for the end of the last page.
    const QString lastDFN = count > cboPatient->ShortCount() ? Piece(cboPatient->Items().Get(count - 1), u'^', 1) : QString();
    const QString start = PatientPageStart(lastDFN, StartFrom, Direction);
    TStringList page;
    if (!IsRestricted()) {
        ListAllPatients(page, start, Direction);
        MarkAliasRows(page);
    } else if (!RestrictedListId.isEmpty()) {
        // Without a list the user was told so once; there is nothing to page.
        ReadRestrictedPatientList(page, RestrictedListId, start, Direction);
    }
    cboPatient->ForDataUse(page);
}

// Runs on each change of the text. A short or full patient ID starts a server search whose matches
// replace the top rows; other text is left to the combo box's own lookup, and only the Select
// action is brought up to date.
void TfrmQVPtSel::PatientChange() {
    const QString text = cboPatient->Text();
    TStringList found;
    if (PatientIdShortValid(text)) {
        if (IsRestricted())
            FindRestrictedPatientsByLast5(found, text);
        else
            FindPatientsByLast5(found, text);
    } else if (PatientIdFullValid(text)) {
        if (IsRestricted())
            FindRestrictedPatientsByFullSSN(found, text);
        else
            FindPatientsByFullSSN(found, text);
    } else {
        UpdateSelectEnabled();
        return;
    }
    ShowIdSearchResult(found);
}

// Puts the matches at the top of the list. Without a match the top holds just the separator rows,
// and the long list follows as before.
void TfrmQVPtSel::ShowIdSearchResult(const TStringList& Found) {
    ClearLastPatient();
    cboPatient->ClearTop();
    cboPatient->Items().AddStrings(Found);
    AddSeparatorRows();
    cboPatient->InitLongList(QString());
    if (Found.Count() == 1) {
        // A single match needs no choice: it is highlighted and its demographics shown. Index 0 is
        // right because ClearTop removed the earlier top rows. Several matches wait for the user.
        cboPatient->SetItemIndex(0);
        SetLastPatient(Piece(Found[0], u'^', 1));
    }
    UpdateSelectEnabled();
}

// Asks only whether some row is highlighted; rows without a DFN are refused in SelectExecute.
void TfrmQVPtSel::UpdateSelectEnabled() {
    acSelect->setEnabled(cboPatient->ItemIndex() >= 0);
}

// Brings demographics and actions in line with the highlighted row. No row, a separator or a
// prompt gives an empty ID and clears them.
void TfrmQVPtSel::PatientHighlighted() {
    const QString id = cboPatient->ItemIndex() >= 0 ? cboPatient->ItemID().toString() : QString();
    if (id.isEmpty())
        ClearLastPatient();
    else
        SetLastPatient(id);
    UpdateSelectEnabled();
}

// Shows a patient's demographics once per change: the DFN already shown returns at once, which
// spares a reload while the user moves about. Text that is no number converts to 0 and is refused
// along with zero and negative values.
void TfrmQVPtSel::SetLastPatient(const QString& DFN) {
    bool number = false;
    if (DFN == FLastDFN || DFN.toLongLong(&number) <= 0 || !number)
        return;
    FLastDFN = DFN;
    _GroupDemographics->SetLastDFN(DFN);
    acInquiry->setEnabled(true);
}

void TfrmQVPtSel::ClearLastPatient() {
    // Emptying it matters for later too: SetLastPatient skips an equal DFN, so the same patient
    // could not be shown again if it stayed.
    FLastDFN.clear();
    acInquiry->setEnabled(false);
    if (_GroupDemographics)
        _GroupDemographics->ClearDemographics();
}

void TfrmQVPtSel::PatientKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    // With one character or none left, this Backspace empties the text, so the highlight goes now.
    // Key keeps its value and the edit box still deletes the character.
    if (Key == Qt::Key_Backspace && cboPatient->Text().size() <= 1) {
        cboPatient->SetItemIndex(-1);
        UpdateSelectEnabled();
        return;
    }
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return;
    // Key is a reference: it is set to 0 before the action runs, so the caller no longer sees a
    // Return to act on.
    Key = 0;
    RunGuarded(this, [this, Shift] {
        if (Shift & Qt::ShiftModifier)
            acInquiry->trigger();
        else
            PatientDblClick();
    });
}

void TfrmQVPtSel::PatientDblClick() {
    // Needed first, because trigger() does nothing on a disabled action, and the highlight may
    // have moved since the action was last updated.
    UpdateSelectEnabled();
    if (fOneClickSelection)
        acSelect->trigger();
    else
        ShowPatientInquiry();
}

// Paints one row with its columns at the list's tab stops and a thin frame. The selected row is in
// the highlight colour while the combo box has focus and light grey otherwise, so the choice stays
// visible when the user works elsewhere.
void TfrmQVPtSel::DrawPatientRow(QPainter* Painter, int Index, const QRect& Rect, QStyle::State State) {
    const TQLListBox& list = cboPatient->ListBox();
    const QPalette& palette = list.palette();
    const bool selected = State & QStyle::State_Selected;
    Painter->save();
    Painter->fillRect(Rect, selected ? (fInside ? palette.color(QPalette::Highlight) : QColor(Qt::lightGray))
                                     : palette.color(QPalette::Base));
    Painter->setPen(selected && fInside ? QColor(Qt::white) : palette.color(QPalette::Text));
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    QList<QTextOption::Tab> tabs;
    for (int stop : list.Display().TabStopsInPixels())
        tabs += QTextOption::Tab(stop, QTextOption::LeftTab);
    option.setTabs(tabs);
    option.setWrapMode(QTextOption::NoWrap);
    Painter->drawText(QRectF(Rect.adjusted(2, 0, -2, 0)), list.DisplayText(Index), option);
    Painter->setPen(QPen(palette.color(QPalette::Mid), 1));
    // A one-pixel pen draws the right and bottom edges just outside the rectangle it is given. For
    // a row 100 wide and 20 high the frame is therefore asked for as 99 by 19 and stays inside the
    // row.
    Painter->drawRect(Rect.adjusted(0, 0, -1, -1));
    Painter->restore();
}

// Tracks whether focus is inside the combo box. OK is the default button only during that time,
// and entering refreshes the highlighted patient once, not again on a move between its parts. The
// event itself is passed on to the base class in each case.
bool TfrmQVPtSel::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == &cboPatient->EditBox() || Watched == cboPatient) {
        if (Event->type() == QEvent::FocusIn && !fInside) {
            fInside = true;
            cmdOK->setDefault(true);
            RunGuarded(this, [this] { PatientHighlighted(); });
        } else if (Event->type() == QEvent::FocusOut && !cboPatient->isAncestorOf(QApplication::focusWidget())) {
            // Reached when the newly focused widget is not a child of the combo box, or when no
            // widget has focus. If focus merely moves to the combo box itself, the FocusIn that
            // follows sets this back to true.
            fInside = false;
            cmdOK->setDefault(false);
        }
    }
    return TfrmPage::eventFilter(Watched, Event);
}

void TfrmQVPtSel::ShowPatientInquiry() {
    if (cboPatient->ItemIndex() < 0)
        return;
    const QString dfn = cboPatient->ItemID().toString();
    if (dfn.isEmpty())
        return;
    TStringList report;
    LoadPatientInquiry(report, dfn);
    ReportBox(report.ToQStringList(), QStringLiteral("Patient Inquiry"), true, true);
}

// Asks the server about access to the record, then about a date of death. A refusal at the first
// step ends it, so the death question is not asked for a record the user may not open.
bool TfrmQVPtSel::PatientPassesChecks(const QString& DFN) {
    int code = -1;
    QString message;
    CheckSensitiveRecordAccess(DFN, code, message);
    if (!SensitiveRecordCheck(DFN, code, message))
        return false;
    if (code == 2)
        acInquiry->setEnabled(true);
    return DeceasedCheck(DFN);
}

// Takes the highlighted row through the checks in rising cost: a row, a numeric DFN, not yet in
// the group, and only then the server calls and questions.
void TfrmQVPtSel::SelectExecute() {
    if (cboPatient->ItemIndex() < 0)
        return;
    const QString dfn = cboPatient->ItemID().toString();
    // The empty first piece of a separator or prompt row fails the conversion, leaves number false
    // and ends here.
    bool number = false;
    if (dfn.toLongLong(&number) < 0 || !number)
        return;
    const QString row = cboPatient->Items().Get(cboPatient->ItemIndex());
    if (IsPatientInGroup(SelectedPatients, dfn)) {
        // The name is server text: one substitution, so nothing in it is read as a place holder.
        ShowMessageBox(QStringLiteral("Patient %1 already selected").arg(Piece(row, u'^', 2)), QStringLiteral("Error"),
                       MB_ICONERROR);
        return;
    }
    if (!PatientPassesChecks(dfn))
        return;
    AddPatientToGroup(dfn, row);
    // When a patient was added, FLastDFN is the one who joined, perhaps a similar patient chosen
    // in place of dfn. When none was, it is the highlighted one, so the panel goes back to him
    // after a cancelled choice. dfn serves only if it is empty.
    _GroupDemographics->SetLastDFN(FLastDFN.isEmpty() ? dfn : FLastDFN);
}

void TfrmQVPtSel::AddPatientToGroup(const QString& DFN, const QString& Row) {
    // A working copy: the similar-patients dialog may replace it, or empty it on cancel, while DFN
    // keeps the patient already checked.
    QString dfn = DFN;
    bool add = !IsPatientInGroup(SelectedPatients, dfn);
    if (add) {
        if (const std::unique_ptr<TStringList> similar = SimilarPatientsList(dfn)) {
            add = ShowSimilarPatients(dfn, *similar);
            // Another patient than the one checked: he is checked, and shown, before he joins.
            if (add && dfn != DFN && !IsPatientInGroup(SelectedPatients, dfn)) {
                _GroupDemographics->SetLastDFN(dfn);
                add = PatientPassesChecks(dfn);
            }
        }
    }
    // Asked again because the dialog may have returned someone already in the group. Say 10 was
    // checked and 25 chosen: if 25 is a member, nothing is added.
    if (add && !IsPatientInGroup(SelectedPatients, dfn)) {
        auto data = std::make_unique<TPatientData>();
        data->Patient().SetDFN(dfn);
        // The location stored below is read from this panel's label, so the panel has to show the
        // patient being added and not the one highlighted before.
        if (_GroupDemographics->LastDFN() != dfn)
            _GroupDemographics->SetLastDFN(dfn);
        // The panel gets its row first, through a plain pointer; the move on the next line hands
        // the ownership over and leaves data empty.
        _SelectedPatients->addPatientData(data.get(), _GroupDemographics->lblPtLocation->text());
        AddToSelectedList(std::move(data));
        FLastDFN = dfn;
        if (TForm* main = MainForm())
            SendMessage(main, UM_QVSELECT, 0, 0);
        SpeakIfReading(QStringLiteral("Patient added to selected patients list"));
    }
    setActionStatus();
    // Runs whether or not someone was added. sendEvent delivers the key at once and takes no
    // ownership, so the event may live on the stack.
    if (QWidget* focused = QApplication::focusWidget()) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(focused, &down);
    }
}

void TfrmQVPtSel::setEncounter() {
    _GroupEncounter->setEncounter();
    if (TForm* main = MainForm()) {
        QFont f = font();
        f.setPointSize(main->font().pointSize());
        setFont(f);
    }
}

bool TfrmQVPtSel::isComplete() {
    // Kept before focusIncomplete runs, which happens for a complete encounter as well.
    const bool complete = _GroupEncounter->isComplete();
    _GroupEncounter->focusIncomplete();
    return complete;
}

void TfrmQVPtSel::focusIncomplete() {
    _GroupEncounter->focusIncomplete();
}

// Takes a layout name, not a QLayout, and hides the QWidget method of the same name in this class.
// The exact text "DEBUG" shows the tool bar in place of the two remove buttons; other text does
// the reverse. The embedded panels must exist.
void TfrmQVPtSel::setLayout(const QString& aLayout) {
    const bool debug = aLayout == QStringLiteral("DEBUG");
    _SelectedPatients->tbTools->setVisible(debug);
    _SelectedPatients->bbRemove->setVisible(!debug);
    _SelectedPatients->bbRemoveAll->setVisible(!debug);
}

// OK needs at least one patient, counted by the rows on the panel and not by the shared
// SelectedPatients list.
void TfrmQVPtSel::setActionStatus() {
    cmdOK->setEnabled(PatientsCount() > 0);
}

int TfrmQVPtSel::PatientsCount() const {
    return _SelectedPatients ? _SelectedPatients->RowCount() : 0;
}

// After a fresh start the rows of the previous group are dropped. The remove actions are then set
// again from the panel's state, since hideEvent switched them off.
void TfrmQVPtSel::showEvent(QShowEvent* Event) {
    TfrmPage::showEvent(Event);
    if (StartedOver && _SelectedPatients)
        _SelectedPatients->ClearRows();
    if (_SelectedPatients)
        _SelectedPatients->setActionStatus();
}

void TfrmQVPtSel::hideEvent(QHideEvent* Event) {
    TfrmPage::hideEvent(Event);
    if (_SelectedPatients) {
        _SelectedPatients->acRemove->setEnabled(false);
        _SelectedPatients->acRemoveAll->setEnabled(false);
    }
}

void TfrmQVPtSel::resizeEvent(QResizeEvent* Event) {
    TfrmPage::resizeEvent(Event);
    // Keeps at least a fifth of the page for the selected patients: at a height of 640 the top may
    // take 512. Multiplying first matters, as 4 / 5 alone is 0 in integers.
    pnlTop->setMaximumHeight(qMax(1, height() * 4 / 5));
}

void TfrmQVPtSel::SetFontSize(int NewFontSize) {
    TfrmPage::SetFontSize(NewFontSize);
    // The page takes the main window's font with it: its own record of the size says whether the
    // layout has followed yet.
    if (!_Started || FFontSize == NewFontSize)
        return;
    // Stored only past the test above, so a size asked for before the panels existed is not taken
    // as done.
    FFontSize = NewFontSize;
    QFont f = font();
    f.setPointSize(NewFontSize);
    setFont(f);
    const int line = StandardLineHeight();
    pnlSelect->setFixedHeight(line + 24);
    SizeButtonToCaption(bbSelect, false);
    SizeButtonToCaption(bbInquiry, false);
    for (QLabel* label : {lblSearch, lblPatient, lblEncounter})
        label->setFont(f);
    _GroupEncounter->setFont(f);
    pnlGroupEncounter->setFixedHeight(_GroupEncounter->getHeight());
    _GroupDemographics->SetFontSize(NewFontSize);
    _GroupOptions->setFont(f);
    _GroupOptions->rgPtList->setMinimumHeight(4 * line + 40);
    // Room for two columns of the widest caption, 30 pixels extra for each: a text 60 wide gives
    // 180, so 202 holds; a text 90 wide gives 240.
    const int optionsWidth = qMax(202, 2 * (MainCanvasTextWidth(QStringLiteral("Team/Personal")) + 30));
    // Both side panels end up with the larger minimum. With 240 needed here and 300 on the right
    // both get 300; with 320 needed both get 320. The right panel's minimum feeds back into this,
    // so a smaller font later does not narrow them.
    pnlOptions->setMinimumWidth(qMax(optionsWidth, pnlRight->minimumWidth()));
    pnlRight->setMinimumWidth(qMax(pnlRight->minimumWidth(), pnlOptions->minimumWidth()));
    _SelectedPatients->SetFontSize(NewFontSize);
    _SelectedPatients->pnlTools->setFixedHeight(pnlSelect->height());
    // These widths copy the remove buttons, so they can be taken only after the selected-patients
    // panel has followed the new size.
    bbInquiry->setFixedWidth(_SelectedPatients->bbRemoveAll->width());
    cmdCancel->setFixedWidth(_SelectedPatients->bbRemoveAll->width());
    bbSelect->setFixedWidth(_SelectedPatients->bbRemove->width());
    cmdOK->setFixedWidth(_SelectedPatients->bbRemove->width());
    ProcessMessages();
}

// Compares DFNs as text, so "12" and "012" would count as two patients. The entries may not be
// null.
bool IsPatientInGroup(const std::vector<std::unique_ptr<TPatientData>>& List, const QString& DFN) {
    for (const auto& data : List)
        if (data->Patient().DFN() == DFN)
            return true;
    return false;
}

// Shows the warning the code calls for, if there is one; without a box the answer counts as 0. The
// bulletin and the result are each worked out from the same code and answer.
bool SensitiveRecordCheck(const QString& DFN, int Code, const QString& Message) {
    const TSensitivePrompt prompt = SensitiveRecordPrompt(Code, Message);
    const int answer = prompt.Shown ? ShowMessageBox(prompt.Text, prompt.Caption, prompt.Flags) : 0;
    if (SensitiveRecordNeedsBulletin(Code, answer))
        SendSensitiveRecordBulletin(DFN);
    return SensitiveRecordPasses(Code, answer);
}

// A date of zero or below means none is on file, and the patient passes unasked. Otherwise only No
// refuses, and No is the preset button, so that a hasty Return does not select a deceased patient.
bool DeceasedCheck(const QString& DFN) {
    const TTBDateTime died = FetchDateOfDeath(DFN);
    if (died <= 0)
        return true;
    return ShowMessageBox(DeceasedQuestion(died), QStringLiteral("Deceased Patient"), MB_YESNO | MB_DEFBUTTON2) != mrNo;
}

// DFN goes in as the patient checked and comes out as the one chosen, or empty on cancel; callers
// may use it only when the result is true.
bool ShowSimilarPatients(QString& DFN, const TStringList& List) {
    TfrmDupPts* chooser = CreateForm<TfrmDupPts>(nullptr);
    if (TForm* main = MainForm())
        chooser->SetFontSize(main->font().pointSize());
    chooser->SetPatients(List);
    chooser->ShowModal();
    // Both answers are read before Free, as the dialog has no owner and is released here by hand.
    const bool ok = chooser->OKPressed();
    DFN = ok ? chooser->DFN() : QString();
    chooser->Free();
    return ok;
}

// Opens a separate, ownerless selection page as a dialog over the same SelectedPatients group, and
// frees it at the end. The dialog's result is not read, because AddPatientToGroup has changed the
// group by then.
void ShowPatientSelectorModal(const QString& Layout) {
    TfrmQVPtSel* page = CreateForm<TfrmQVPtSel>(nullptr);
    // TfrmPage::Loaded took the window type away so that a page can sit inside the main window;
    // here it has to be a window again.
    page->setWindowFlags(Qt::Dialog);
    page->pnlButtons->show();
    // The new page starts with an empty panel, so the patients already in the group are listed
    // first.
    page->SelectedPatientsPanel()->loadFromList(SelectedPatients);
    page->setLayout(Layout);
    if (TForm* main = MainForm())
        page->SetFontSize(main->font().pointSize());
    page->resize(900, 640);
    if (QScreen* screen = page->screen())
        page->move(screen->availableGeometry().center() - page->rect().center());
    page->ShowModal();
    page->Free();
}

void InitPtSelModule() {
    InitPtSelOptnsModule();
    InitPtSelDemogModule();
}
