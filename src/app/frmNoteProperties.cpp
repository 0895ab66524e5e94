/*
 * Lets the user set a progress note's title, date, author and cosigner, and pick the consult,
 * surgery case or flag action it belongs to. ShowNoteProperties drives it: Open fills the controls
 * from the note, the modal loop runs, and WriteBack copies the choices back after OK. In between,
 * TitleExit reacts to a new title by showing or hiding the link panels and reapplying
 * CosignerRule. OKClick collects the state of the controls and closes only if
 * NotePropertiesProblems returns nothing. Whether a panel is hidden is itself state: OKClick and
 * WriteBack read it to learn which link applies.
 */
#include "frmNoteProperties.h"

#include "NotePropertiesRules.h"
#include "fRptBox.h"
#include "uSurgery.h"

#include "access/KW508AccessibilityManagerBase.h"
#include "access/managers/CaptionListView508Manager.h"
#include "common/MessageBox.h"
#include "common/ScreenReader.h"
#include "common/Pieces.h"
#include "controls/CaptionListView.h"
#include "controls/GuardedHandler.h"
#include "controls/QLComboBox.h"
#include "controls/QLDateBox.h"
#include "controls/QLStrings.h"
#include "controls/uQV_Utils.h"
#include "data/rConsults.h"
#include "data/rCosigner.h"
#include "data/rListPages.h"
#include "data/rNoteTitles.h"
#include "data/rPEK.h"
#include "data/rServerDate.h"
#include "data/uCore.h"
#include "net/RPCMarshalling.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The CallingTab value for which ShowConsultsPanel agrees to show the consult panel; for other
// tabs the panel stays hidden whatever the title.
constexpr int kProgressNotesTab = 6;

// Searched as one text for a request's status, its fifth piece, with case mattering: PENDING is
// found and the request listed, COMPLETE is not and the request waits for Show All.
const QString kUnresolvedStatuses = QStringLiteral("ACTIVE,PENDING,SCHEDULED");

// The explicit hide keeps the panel hidden when the dialog itself is shown. The rest of the code
// asks isHidden rather than isVisible, because isHidden gives the panel's own state even while
// Open runs before the dialog is on screen. The panel has no parent until the dialog's layout
// takes it in.
QWidget* HiddenPanel(const char* Name) {
    auto* panel = new QWidget;
    panel->setObjectName(QString::fromLatin1(Name));
    panel->hide();
    return panel;
}

// Pieces and Columns run in the same order. For the consults, pieces 2,3,4,5,6 put piece 5 in the
// fourth column, Status, and that is the piece ShowConsultsPanel filters on; changing one list
// means changing the other.
TCaptionListView* NewList(const char* Name, const QString& Caption, const QString& Pieces,
                          const QList<std::pair<QString, int>>& Columns) {
    auto* list = new TCaptionListView;
    list->setObjectName(QString::fromLatin1(Name));
    list->SetCaption(Caption);
    list->SetPieces(Pieces);
    for (const auto& [caption, width] : Columns)
        list->AddColumn(caption, width);
    list->setRootIsDecorated(false);
    return list;
}

// A long list gets its rows in pages through OnNeedData, so each combo made here needs that
// handler set before InitLongList is called on it.
TQLComboBox* NewLongList(const char* Name, const QString& Caption, const QString& Pieces) {
    auto* combo = new TQLComboBox;
    combo->setObjectName(QString::fromLatin1(Name));
    combo->SetCaption(Caption);
    combo->SetLongList(true);
    combo->SetPieces(Pieces);
    return combo;
}

} // namespace

void TfrmNoteProperties::AfterConstruction() {
    TfrmBase508Form::AfterConstruction();
    if (ScreenReaderActive())
        for (TCaptionListView* list : {lstRequests, lstSurgery, lvPRF})
            TCaptionListView508Manager::Attach(amgrMain, list, {TManagedType::mtValue, TManagedType::mtItemChange});
}

TfrmNoteProperties::TfrmNoteProperties(TComponent* AOwner, QWidget* Parent)
    : TfrmBase508Form(AOwner, Parent),
      cboNewTitle(NewLongList("cboNewTitle", QStringLiteral("Progress Note Title"), QStringLiteral("2"))),
      calNote(new TQLDateBox),
      cboAuthor(NewLongList("cboAuthor", QStringLiteral("Author"), QStringLiteral("2,3"))),
      lblCosigner(new QLabel(QStringLiteral("Expected Cosigner:"))),
      cboCosigner(NewLongList("cboCosigner", QStringLiteral("Expected Cosigner"), QStringLiteral("2,3"))),
      cmdOK(NewOKButton(nullptr)),
      cmdCancel(NewButton("cmdCancel", QStringLiteral("&Cancel"), nullptr)),
      pnlConsults(HiddenPanel("pnlConsults")),
      lblConsult1(new QLabel(QStringLiteral("This progress note title must be associated with a consult request."))),
      lblConsult2(new QLabel),
      btnShowList(NewButton("btnShowList", QStringLiteral("Show &Unresolved"), nullptr)),
      btnDetails(NewButton("btnDetails", QStringLiteral("Show &Details"), nullptr)),
      lstRequests(NewList("lstRequests", QStringLiteral("Associated Consult Request"), QStringLiteral("2,3,4,5,6"),
                          {{QStringLiteral("Consult Request Date"), 110},
                           {QStringLiteral("Service"), 120},
                           {QStringLiteral("Procedure"), 120},
                           {QStringLiteral("Status"), 80},
                           {QStringLiteral("# Notes"), 60}})),
      pnlSurgery(HiddenPanel("pnlSurgery")),
      lstSurgery(NewList("lstSurgery", QStringLiteral("Associated Surgery Case"), QStringLiteral("3,2,4"),
                         {{QStringLiteral("Surgery Date"), 110},
                          {QStringLiteral("Procedure"), 200},
                          {QStringLiteral("Surgeon"), 140}})),
      pnlPRF(HiddenPanel("pnlPRF")),
      lblPRF(new QLabel),
      lvPRF(NewList("lvPRF", QString(), QStringLiteral("1,2,3,4,5"),
                    {{QStringLiteral("Used For Screen Readers"), 1},
                     {QStringLiteral("Flag"), 120},
                     {QStringLiteral("Date"), 100},
                     {QStringLiteral("Action"), 140},
                     {QStringLiteral("Note"), 50}})) {
    SetName(QStringLiteral("frmNoteProperties"));
    setWindowTitle(QStringLiteral("Progress Note Properties"));
    setMinimumSize(551, 400);
    calNote->setObjectName(QStringLiteral("calNote"));
    calNote->SetCaption(QStringLiteral("Date/Time of Note"));
    calNote->SetRequireTime(true);
    cboAuthor->SetLookupPiece(2);
    lblCosigner->setObjectName(QStringLiteral("lblCosigner"));
    lblConsult1->setObjectName(QStringLiteral("lblConsult1"));
    lblConsult2->setObjectName(QStringLiteral("lblConsult2"));
    lblPRF->setObjectName(QStringLiteral("lblPRF"));
    lblCosigner->setBuddy(cboCosigner);
    // Hidden until CosignerRule finds that a cosigner is needed. OKClick and WriteBack take a
    // hidden cosigner combo to mean that no cosigner applies.
    lblCosigner->hide();
    cboCosigner->hide();
    btnDetails->setEnabled(false);

    cboNewTitle->OnNeedData = [this](QObject*, const QString& StartFrom, int Direction, int) {
        TStringList page;
        LongListOfNoteTitles(page, StartFrom, Direction, false);
        cboNewTitle->ForDataUse(page);
    };
    cboAuthor->OnNeedData = [this](QObject*, const QString& StartFrom, int Direction, int) {
        cboAuthor->ForDataUse(PersonListPage(StartFrom, Direction));
    };
    // FToday is read when a page is requested, not when the handler is set, so Open has to fill it
    // before CosignerRule loads this list.
    cboCosigner->OnNeedData = [this](QObject*, const QString& StartFrom, int Direction, int) {
        cboCosigner->ForDataUse(ProviderListPageOnDate(StartFrom, Direction, FToday));
    };
    // A click applies the title at once, without waiting for the focus to leave the combo.
    cboNewTitle->OnMouseClick = [this](QObject*) { RunGuarded(this, [this] { TitleExit(); }); };
    cboNewTitle->OnDblClick = [this](QObject*) { RunGuarded(this, [this] { OKClick(); }); };
    // The author is one of the values TitleNeedsCosigner decides on, so a new author can show or
    // remove the cosigner.
    cboAuthor->OnChange = [this](QObject*) { RunGuarded(this, [this] { CosignerRule(true); }); };
    // The combos' edits hold the focus, not the combos themselves.
    for (QWidget* watched : {static_cast<QWidget*>(cboNewTitle), static_cast<QWidget*>(&cboNewTitle->EditBox()),
                             static_cast<QWidget*>(cboCosigner), static_cast<QWidget*>(&cboCosigner->EditBox())})
        watched->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { OKClick(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { SetModalResult(mrCancel); });
    connect(btnShowList, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { ToggleConsultFilter(); }); });
    connect(btnDetails, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { ShowConsultDetails(); }); });
    connect(lstRequests->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { btnDetails->setEnabled(lstRequests->ItemIEN() > 0); });

    auto* header = new QFormLayout;
    AddLabelledRow(header, QStringLiteral("Progress Note &Title:"), cboNewTitle);
    AddLabelledRow(header, QStringLiteral("Date/Time of &Note:"), calNote);
    AddLabelledRow(header, QStringLiteral("&Author:"), cboAuthor);
    header->addRow(lblCosigner, cboCosigner);

    auto* consults = new QVBoxLayout(pnlConsults);
    auto* consultButtons = new QHBoxLayout;
    consultButtons->addWidget(lblConsult2, 1);
    consultButtons->addWidget(btnShowList);
    consultButtons->addWidget(btnDetails);
    consults->addWidget(lblConsult1);
    consults->addLayout(consultButtons);
    consults->addWidget(lstRequests);
    auto* surgery = new QVBoxLayout(pnlSurgery);
    auto* lblSurgery1 = new QLabel(QStringLiteral("This document title must be associated with a surgery case."));
    lblSurgery1->setObjectName(QStringLiteral("lblSurgery1"));
    surgery->addWidget(lblSurgery1);
    auto* lblSurgery2 =
        new QLabel(QStringLiteral("Select one of the following or press cancel and choose a different title."));
    lblSurgery2->setObjectName(QStringLiteral("lblSurgery2"));
    surgery->addWidget(lblSurgery2);
    surgery->addWidget(lstSurgery);
    auto* flags = new QVBoxLayout(pnlPRF);
    flags->addWidget(lblPRF);
    flags->addWidget(lvPRF);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(pnlConsults);
    layout->addWidget(pnlSurgery);
    layout->addWidget(pnlPRF);
    layout->addStretch();
    layout->addLayout(buttons);
}

// Only watches: the event goes on to the base class in every case. It turns loss of focus into
// TitleExit or CosignerExit, and both the combo and its edit are compared because either may be
// the object that reports it.
bool TfrmNoteProperties::eventFilter(QObject* Watched, QEvent* Event) {
    const bool title = Watched == cboNewTitle || Watched == &cboNewTitle->EditBox();
    const bool cosigner = Watched == cboCosigner || Watched == &cboCosigner->EditBox();
    // Null for every event but FocusOut, which makes the tests on leaving below false for all
    // others.
    const auto* focus = Event->type() == QEvent::FocusOut ? static_cast<QFocusEvent*>(Event) : nullptr;
    // Moving into the combo's own drop-down is no leaving.
    const bool leaving = focus && focus->reason() != Qt::PopupFocusReason;
    // Forgetting the last title on entry makes leaving with any title selected run TitleExit
    // again. If the user clicks title 12 meanwhile, TitleExit stores 12 in FLastTitle, and leaving
    // with 12 still selected does not repeat the work or its question. Focus coming back from the
    // drop-down is no new entry and must not reset this.
    if (Event->type() == QEvent::FocusIn && title && static_cast<QFocusEvent*>(Event)->reason() != Qt::PopupFocusReason)
        FLastTitle = 0;
    if (leaving && title && SelectedTitle() != FLastTitle)
        RunGuarded(this, [this] { TitleExit(); });
    else if (leaving && cosigner)
        CosignerExit();
    return TfrmBase508Form::eventFilter(Watched, Event);
}

// Gives 0 when no row is selected, so text typed without a matching row counts as no title.
qint64 TfrmNoteProperties::SelectedTitle() const {
    return cboNewTitle->ItemIndex() >= 0 ? cboNewTitle->ItemIEN() : 0;
}

void TfrmNoteProperties::Open(const TEditNoteRec& Note, int CallingTab) {
    FIsNewNote = Note.IsNewNote;
    FConsultRequests.Clear();
    FConsultsLoaded = false;
    // Fetched before any cosigner list is loaded, since the provider pages are requested as of
    // this day.
    FToday = FloatParamText(FetchServerToday());
    FCallingTab = CallingTab;
    if (Note.IsNewNote)
        LoadUnresolvedConsultFlags();
    TStringList shortList;
    ListNoteTitlesShort(shortList);
    cboNewTitle->Items().AddStrings(shortList.ToQStringList());
    cboNewTitle->InitLongList(QString());
    cboAuthor->InitLongList(Note.AuthorName);
    cboAuthor->SelectByIEN(Note.Author);
    // While this is set, TitleExit does not ask about leaving unresolved consults: the title comes
    // from the note, not from a choice the user has just made.
    FStarting = true;
    // The title may not be among the rows loaded so far. A negative result from SelectByIEN means
    // that, and the title is then set directly from the note's own number and name.
    if (Note.Title > 0 && cboNewTitle->SelectByIEN(Note.Title) < 0)
        cboNewTitle->SetExactByIEN(Note.Title, Note.TitleName);
    calNote->SetTBDateTime(Note.DateTime);
    // The note's cosigner must be in place before CosignerRule(true), which looks up a default
    // only when FCosignIEN is not positive.
    FCosignIEN = Note.Cosigner;
    FCosignName = Note.CosignerName;
    FDocType = Note.DocType;
    CosignerRule(true);
    const bool bothConsultFlags = UnresolvedConsultFlags.Unresolved && UnresolvedConsultFlags.MayComplete;
    ShowConsultsPanel(IsConsultTitle(Note.Title) || bothConsultFlags);
    ShowSurgeryPanel(IsSurgeryTitle(Note.Title));
    ShowPRFPanel(IsPRFTitle(Note.Title));
    TitleExit();
    FStarting = false;
    FUnresolvedOnly = true;
    // The button names what the next click will do, not what the list shows now: it reads Show All
    // while only unresolved requests are listed.
    btnShowList->setText(QStringLiteral("Show All"));
    // TitleExit has just hidden the panel if the title is not a consult title. With both flags set
    // the user must still see the waiting consults, so the panel is shown again, and this has to
    // come after TitleExit.
    if (bothConsultFlags)
        ShowConsultsPanel(true);
    FitHeight();
}

// Adds the preferred height of each shown panel to a base of 400 and never goes below a width of
// 551. With a width of 600 and a single panel of 180 the result is 600 by 580. Open calls it last,
// when it is settled which panels show.
void TfrmNoteProperties::FitHeight() {
    int height = 400;
    for (QWidget* panel : {pnlConsults, pnlSurgery, pnlPRF})
        if (!panel->isHidden())
            height += panel->sizeHint().height();
    resize(qMax(width(), 551), height);
}

// Decides from title, author and note date whether a cosigner is needed; with no title selected,
// FDocType stands in for it. The list is reloaded on each call that needs one, so the selection
// survives only through FCosignIEN and FCosignName. WithDefault allows a default to be looked up
// when none is remembered; OKClick passes false so that a cosigner left empty is not filled in at
// that moment.
void TfrmNoteProperties::CosignerRule(bool WithDefault) {
    const qint64 title = SelectedTitle() > 0 ? SelectedTitle() : FDocType;
    const bool required = TitleNeedsCosigner(title, cboAuthor->ItemIEN(), calNote->TBDateTime());
    lblCosigner->setVisible(required);
    cboCosigner->setVisible(required);
    // Forgetting the cosigner here keeps one chosen for an earlier title or author from coming
    // back when the rule next asks for one.
    if (!required) {
        FCosignIEN = 0;
        FCosignName.clear();
        cboCosigner->SetItemIndex(-1);
        return;
    }
    if (WithDefault && FCosignIEN <= 0)
        DefaultCosigner(FCosignIEN, FCosignName);
    cboCosigner->InitLongList(FCosignName);
    if (FCosignIEN > 0)
        cboCosigner->SelectByIEN(FCosignIEN);
}

// Stores the choice where CosignerRule can restore it after reloading the list. Text without a
// selected row, or a row with its text erased, clears it, and the next CosignerRule(true) may then
// propose the default again.
void TfrmNoteProperties::CosignerExit() {
    if (!cboCosigner->Text().isEmpty() && cboCosigner->ItemIndex() >= 0) {
        FCosignIEN = cboCosigner->ItemIEN();
        FCosignName = Piece(cboCosigner->Items().Get(cboCosigner->ItemIndex()), u'^', 2);
    } else {
        FCosignIEN = 0;
        FCosignName.clear();
    }
}

void TfrmNoteProperties::TitleExit() {
    // Without a valid selection the last accepted title is restored, if there is one. After a
    // fresh entry into the combo FLastTitle is 0, so the selection is cleared instead.
    if (cboNewTitle->ItemIndex() < 0 || SelectedTitle() <= 0) {
        if (FLastTitle > 0)
            cboNewTitle->SelectByIEN(FLastTitle);
        else
            cboNewTitle->SetItemIndex(-1);
    }
    const qint64 title = SelectedTitle();
    const bool consultTitle = IsConsultTitle(title);
    bool keepConsults = consultTitle;
    // Asked only when the user would really give something up: the consult panel is showing, it
    // lists at least one request, and the new title cannot complete a consult. The default button
    // is the second, No, so a stray Enter does not abandon the consults.
    if (!pnlConsults->isHidden() && lstRequests->Count() > 0 && !FStarting && !consultTitle) {
        const int answer = ShowMessageBox(
            QStringLiteral("You currently have unresolved consults awaiting completion.\r\nThe selected title "
                           "cannot be used to complete consults.\r\nYou must select a Consults title to complete a "
                           "consult.\r\n\r\n"
                           "Answer \"YES\" to continue with this title and not complete a consult.\r\nAnswer \"NO\" to "
                           "select a different title.\r\n\r\nDo you want to use this title and continue?"),
            QStringLiteral("Not a consult title"), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
        // No drops the title but keeps the panel, so the requests are still there while another
        // title is chosen.
        if (answer == mrNo) {
            cboNewTitle->SetItemIndex(-1);
            keepConsults = true;
        }
    }
    // Read again because answering No has cleared the selection. The panels, the cosigner rule and
    // FLastTitle must follow what is selected now, which is 0 in that case.
    const qint64 chosen = SelectedTitle();
    ShowConsultsPanel(keepConsults);
    ShowSurgeryPanel(IsSurgeryTitle(chosen));
    ShowPRFPanel(IsPRFTitle(chosen));
    CosignerRule(true);
    FLastTitle = chosen;
}

void TfrmNoteProperties::ShowConsultsPanel(bool Show) {
    const bool visible = Show && FCallingTab == kProgressNotesTab;
    pnlConsults->setVisible(visible);
    if (!visible)
        return;
    // The list is rebuilt below and the filter shifts the row numbers, so the selection is kept by
    // request number. It is lost if the filter leaves that request out.
    const qint64 remembered = lstRequests->ItemIndex() >= 0 ? lstRequests->ItemIEN() : 0;
    lstRequests->Clear();
    // Requests are loaded once per Open, when the panel is first shown; switching titles or the
    // filter afterwards works on the kept copy.
    if (!FConsultsLoaded) {
        LoadConsultRequests(FConsultRequests);
        FConsultsLoaded = true;
    }
    for (int i = 0; i < FConsultRequests.Count(); ++i)
        if (!FUnresolvedOnly || kUnresolvedStatuses.contains(Piece(FConsultRequests[i], u'^', 5)))
            lstRequests->Add(FConsultRequests[i]);
    lblConsult2->setText(FUnresolvedOnly
                             ? QStringLiteral("The following consults are currently awaiting resolution:")
                             : QStringLiteral("The following consults are currently available for selection:"));
    // This label speaks of the chosen title, so it makes no sense without one. That happens when
    // the panel is open only because of unresolved consults.
    lblConsult1->setVisible(SelectedTitle() > 0);
    if (remembered > 0)
        lstRequests->SelectByIEN(remembered);
    btnDetails->setEnabled(lstRequests->ItemIndex() >= 0);
    // The caption carries the text of the labels now showing, so it has to be set after both of
    // them are settled.
    lstRequests->SetCaption(lblConsult1->isHidden() ? lblConsult2->text()
                                                    : lblConsult1->text() + u' ' + lblConsult2->text());
}

// Flips the filter and has ShowConsultsPanel rebuild the list from the loaded requests, which also
// restores the selected request if it is still listed.
void TfrmNoteProperties::ToggleConsultFilter() {
    FUnresolvedOnly = !FUnresolvedOnly;
    btnShowList->setText(FUnresolvedOnly ? QStringLiteral("Show All") : QStringLiteral("Show &Unresolved"));
    const bool bothConsultFlags = UnresolvedConsultFlags.Unresolved && UnresolvedConsultFlags.MayComplete;
    ShowConsultsPanel(!pnlConsults->isHidden() || bothConsultFlags);
}

void TfrmNoteProperties::ShowConsultDetails() {
    if (lstRequests->ItemIndex() < 0)
        return;
    // The box title comes from pieces 1 and 3 of the row: a row with 512 and CARDIOLOGY there
    // gives "Consult Details: #512 - CARDIOLOGY".
    const QString line = lstRequests->Get(lstRequests->ItemIndex());
    TStringList detail;
    LoadConsultDetail(detail, lstRequests->ItemIEN());
    ReportBox(detail.ToQStringList(),
              QStringLiteral("Consult Details: #") + Piece(line, u'^', 1) + QStringLiteral(" - ") + Piece(line, u'^', 3),
              true, false);
}

void TfrmNoteProperties::ShowSurgeryPanel(bool Show) {
    pnlSurgery->setVisible(Show);
    // Cases do not depend on the title, so a filled list is kept along with its selection. An
    // empty list is requested again each time the panel is shown.
    if (!Show || lstSurgery->Count() > 0)
        return;
    TStringList cases;
    LoadSurgeryCases(cases);
    for (int i = 0; i < cases.Count(); ++i)
        lstSurgery->Add(cases[i]);
    lstSurgery->SetCaption(QStringLiteral("This document title must be associated with a surgery case. Select one of "
                                          "the following or press cancel and choose a different title."));
}

void TfrmNoteProperties::ShowPRFPanel(bool Show) {
    pnlPRF->setVisible(Show);
    if (!Show)
        return;
    // Unlike the surgery cases, the actions depend on the title and are reloaded on every call.
    // Row numbers of lvPRF are later used as indexes into FPRFActions, so the two must always be
    // refreshed together and the list must not be sorted on its own.
    FPRFActions.Load(CurrentPatientDFN(), SelectedTitle());
    lblPRF->setText(FPRFActions.Count() > 0 ? TPRFActions::kListCaption
                                            : QStringLiteral("No Linkable Actions for this Patient and/or Title."));
    FPRFActions.ShowActionsOnList(*lvPRF);
    lvPRF->SetCaption(lblPRF->text());
}

void TfrmNoteProperties::OKClick() {
    // Taking the focus away from the combo being edited runs TitleExit or CosignerExit through
    // eventFilter. Without it, CosignerRule below would reload the cosigner list and bring back
    // the earlier cosigner instead of the one just picked.
    cmdOK->setFocus();
    QApplication::processEvents();
    // A changed note date has no handler of its own, so the need for a cosigner is worked out
    // again here with the final date.
    CosignerRule(false);
    TNotePropertiesInput in;
    in.Title = SelectedTitle();
    in.TitleName = in.Title > 0 ? cboNewTitle->DisplayText(cboNewTitle->ItemIndex()) : QString();
    if (in.Title > 0)
        in.OneVisitNoteExists = IsOneVisitNote(in.Title, CurrentPatientDFN(), Encounter->VisitStr());
    in.ConsultPanel = !pnlConsults->isHidden();
    in.RequestSelected = lstRequests->ItemIndex() >= 0;
    in.SurgeryPanel = !pnlSurgery->isHidden();
    in.CaseSelected = lstSurgery->ItemIndex() >= 0 && lstSurgery->ItemIEN() > 0;
    in.FlagPanel = !pnlPRF->isHidden();
    in.ActionSelected = lvPRF->ItemIndex() >= 0;
    // Looked up only with a row selected, since the row number is the index and would be -1
    // otherwise.
    in.ActionHasNote = in.ActionSelected && FPRFActions.SelActionHasNote(lvPRF->ItemIndex());
    in.IsNewNote = FIsNewNote;
    in.Author = cboAuthor->ItemIndex() >= 0 ? cboAuthor->ItemIEN() : 0;
    in.DateValid = calNote->IsValid();
    // Compared with the server's clock, not the workstation's, and only when the date is valid.
    in.DateInFuture = in.DateValid && calNote->TBDateTime() > FetchServerNow();
    in.CosignerShown = !cboCosigner->isHidden();
    if (in.CosignerShown && cboCosigner->ItemIndex() >= 0) {
        in.Cosigner = cboCosigner->ItemIEN();
        in.CosignerText = cboCosigner->Text();
        in.CosignerAuthorized = IsAuthorizedCosigner(in.Title, 0, in.Cosigner, calNote->TBDateTime());
        // An inactive cosigner is a warning, not a refusal: Cancel returns to the open dialog,
        // while OK goes on to the checks below.
        if (IsUserInactive(QString::number(in.Cosigner)) &&
            ShowMessageBox(QStringLiteral("This entry can be selected, however their system account has been\r\n "
                                          "temporarily inactivated and that person should be contacted to resolve the "
                                          "issue."),
                           QStringLiteral("Inactive User Alert"), MB_OKCANCEL | MB_ICONWARNING) == mrCancel)
            return;
    }
    const QString problems = NotePropertiesProblems(in);
    if (!problems.isEmpty()) {
        ShowMessageBox(problems, QStringLiteral("Required Information"), MB_OK | MB_ICONWARNING);
        return;
    }
    SetModalResult(mrOk);
}

// Reads the controls as OK left them, so it has to run before the dialog is freed. Whatever is not
// set here keeps the initial value of TNotePropertiesChoice, such as the cosigner when its combo
// is hidden.
void TfrmNoteProperties::WriteBack(TEditNoteRec& Note) const {
    TNotePropertiesChoice c;
    c.Title = SelectedTitle();
    c.TitlePrintName = FetchTitlePrintName(c.Title);
    c.DateTime = calNote->TBDateTime();
    c.Author = cboAuthor->ItemIEN();
    c.AuthorName = Piece(cboAuthor->Items().Get(cboAuthor->ItemIndex()), u'^', 2);
    c.CosignerShown = !cboCosigner->isHidden();
    if (c.CosignerShown && cboCosigner->ItemIndex() >= 0) {
        c.Cosigner = cboCosigner->ItemIEN();
        c.CosignerName = Piece(cboCosigner->Items().Get(cboCosigner->ItemIndex()), u'^', 2);
    }
    // A note gets one link at most, and the first shown panel wins in the order consult, surgery,
    // flag. A shown consult or surgery panel sets the link even without a selected row, with
    // number 0; the flag link needs a selected action.
    if (!pnlConsults->isHidden()) {
        c.Link = TNoteLink::Consult;
        c.LinkIEN = lstRequests->ItemIndex() >= 0 ? lstRequests->ItemIEN() : 0;
    } else if (!pnlSurgery->isHidden()) {
        c.Link = TNoteLink::Surgery;
        c.LinkIEN = lstSurgery->ItemIndex() >= 0 ? lstSurgery->ItemIEN() : 0;
    } else if (!pnlPRF->isHidden() && lvPRF->ItemIndex() >= 0) {
        c.Link = TNoteLink::FlagAction;
        c.PRF_IEN = FPRFActions.GetPRF_IEN(lvPRF->ItemIndex());
        c.ActionIEN = FPRFActions.GetActionIEN(lvPRF->ItemIndex());
    }
    ApplyNoteProperties(Note, c);
}

bool ShowNoteProperties(TEditNoteRec& Note, int CallingTab) {
    TfrmNoteProperties* dialog = CreateForm<TfrmNoteProperties>(nullptr);
    if (TForm* main = MainForm())
        dialog->SetFontSize(main->font().pointSize());
    bool ok = false;
    // Open and WriteBack run inside the guard together with the modal loop, and Free comes after
    // it. Note is written only by WriteBack, once mrOk is returned.
    RunGuarded(dialog, [&] {
        dialog->Open(Note, CallingTab);
        ok = dialog->ShowModal() == mrOk;
        if (ok)
            dialog->WriteBack(Note);
    });
    dialog->Free();
    return ok;
}
