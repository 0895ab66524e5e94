/*
 * Lets the user edit the additional signers of a note, its expected cosigner, or both, and turns
 * the edits into a list of lines to send. Open must run once before the dialog is shown: it sorts
 * the incoming lines by role and loads the lists the mode needs. FExclusions then stands for what
 * the note already has, while FSigners gathers removals as they happen. OKClick validates the
 * cosigner and appends the rows that FExclusions does not hold. ShowAdditionalSigners wraps the
 * whole sequence and copies the outcome out before freeing the dialog.
 */
#include "frmAddlSigners.h"

#include "access/FormClassRegistry.h"
#include "common/MessageBox.h"
#include "common/Pieces.h"
#include "controls/GuardedHandler.h"
#include "controls/QLComboBox.h"
#include "controls/QLListBox.h"
#include "controls/QLStrings.h"
#include "controls/uQV_Utils.h"
#include "data/rCosigner.h"
#include "data/rListPages.h"
#include "data/rPEK.h"
#include "data/rServerDate.h"
#include "net/RPCMarshalling.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const TFormClassRegistration AddlSignersClass(QStringLiteral("TfrmAddlSigners"), QString());

const QString kAuthorRole = QStringLiteral("Author");
const QString kCosignerRole = QStringLiteral("Expected Cosigner");
const QString kAddingCaption = QStringLiteral("Error adding signers");

TQLComboBox* NewPersonList(const char* Name, const QString& Caption) {
    auto* combo = new TQLComboBox;
    combo->setObjectName(QString::fromLatin1(Name));
    combo->SetCaption(Caption);
    combo->SetLongList(true);
    combo->SetPieces(QStringLiteral("2,3"));
    combo->SetLookupPiece(2);
    return combo;
}

QLabel* NewBuddyLabel(const char* Name, const QString& Caption, QWidget* Buddy) {
    auto* label = new QLabel(Caption);
    label->setObjectName(QString::fromLatin1(Name));
    label->setBuddy(Buddy);
    return label;
}

// Piece 1 holds the person's number; a blank or non-numeric piece gives 0.
qint64 PersonOf(const QString& Line) {
    return Piece(Line, u'^', 1).toLongLong();
}

// Keeps the number and name and replaces the rest: "12^NAME^X^Y" becomes "12^NAME^REMOVE".
QString RemovalOf(const QString& Line) {
    return Pieces(Line, u'^', 1, 2) + QStringLiteral("^REMOVE");
}

// These tabs take the cosigner list from the dated provider pages, and they are the ones where
// ValidateCosigner insists on an authorized cosigner.
bool IsProgressNoteTab(int TabID) {
    return TabID == 6 || TabID == 7;
}

} // namespace

// Members are initialised in the order the class declares them, so each combo or list must stay
// declared before the label that takes it as buddy. The widgets start without a parent and get one
// when the layouts below take them in.
TfrmAddlSigners::TfrmAddlSigners(TComponent* AOwner, QWidget* Parent)
    : TfrmBase508Dialog(AOwner, Parent),
      txtAuthor(new QLineEdit),
      cboCosigner(NewPersonList("cboCosigner", QStringLiteral("Expected Cosigner (not editable)"))),
      lblCosigner(NewBuddyLabel("lblCosigner", QStringLiteral("Expected Cosigner (not editable)"), cboCosigner)),
      pnlAdditional(new QWidget),
      cboSrcList(NewPersonList("cboSrcList", QStringLiteral("Select or enter additional signers"))),
      lblSource(NewBuddyLabel("lblSource", QStringLiteral("Select or enter additional signers"), cboSrcList)),
      DstList(new TQLListBox),
      DstLabel(NewBuddyLabel("DstLabel", QStringLiteral("Current additional signers"), DstList)),
      btnAddSigners(NewButton("btnAddSigners", QStringLiteral("&Add"), nullptr)),
      btnRemoveSigners(NewButton("btnRemoveSigners", QStringLiteral("&Remove"), nullptr)),
      btnRemoveAllSigners(NewButton("btnRemoveAllSigners", QStringLiteral("R&emove All"), nullptr)) {
    SetName(QStringLiteral("frmAddlSigners"));
    setWindowTitle(QStringLiteral("Identify Additional Signers"));
    txtAuthor->setObjectName(QStringLiteral("txtAuthor"));
    txtAuthor->setReadOnly(true);
    txtAuthor->setAccessibleName(QStringLiteral("Author (not editable)"));
    cboCosigner->setEnabled(false);
    cboCosigner->setStyleSheet(QStringLiteral("background-color: rgb(255, 251, 240)"));
    pnlAdditional->setObjectName(QStringLiteral("pnlAdditional"));
    DstList->setObjectName(QStringLiteral("DstList"));
    DstList->SetCaption(QStringLiteral("Current additional signers"));
    DstList->SetSorted(true);
    DstList->SetMultiSelect(true);
    DstList->SetPieces(QStringLiteral("2"));
    for (QPushButton* button : {btnAddSigners, btnRemoveSigners, btnRemoveAllSigners})
        button->setEnabled(false);

    // The tab and date are read when a page is requested, not here, so Open has to set FTabID and
    // FToday before it loads this list.
    cboCosigner->OnNeedData = [this](QObject*, const QString& StartFrom, int Direction, int) {
        cboCosigner->ForDataUse(IsProgressNoteTab(FTabID) ? ProviderListPageOnDate(StartFrom, Direction, FToday)
                                                          : PersonListPage(StartFrom, Direction));
    };
    cboSrcList->OnNeedData = [this](QObject*, const QString& StartFrom, int Direction, int) {
        cboSrcList->ForDataUse(PersonListPage(StartFrom, Direction));
    };
    cboSrcList->OnChange = [this](QObject*) { SrcListChange(); };
    cboSrcList->OnMouseClick = [this](QObject*) { RunGuarded(this, [this] { AddSignerClick(); }); };
    // Enter adds the current row just as a click does. Key arrives by reference, and zeroing it
    // marks the keystroke as handled, as is the VCL custom.
    cboSrcList->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
            Key = 0;
            RunGuarded(this, [this] { AddSignerClick(); });
        }
    };
    cboCosigner->OnMouseClick = [this](QObject*) { RunGuarded(this, [this] { CosignerChange(); }); };
    // A cosigner can also be typed and left without a mouse click; the filter catches that case
    // when the box loses focus.
    cboCosigner->installEventFilter(this);
    DstList->OnChange = [this](QObject*) { DstListChange(); };
    DstList->OnClick = [this](QObject*) { DstListChange(); };
    DstList->OnDblClick = [this](QObject*) { RemoveSignersClick(); };
    connect(btnAddSigners, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { AddSignerClick(); }); });
    connect(btnRemoveSigners, &QPushButton::clicked, this, [this] { RemoveSignersClick(); });
    connect(btnRemoveAllSigners, &QPushButton::clicked, this, [this] { RemoveAllSignersClick(); });
    // Drops the connections made so far from the OK button to this dialog, so that OKClick alone
    // decides whether it may close. It must stay ahead of the next connect, which it would
    // otherwise remove too.
    disconnect(cmdOK, &QPushButton::clicked, this, nullptr);
    connect(cmdOK, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { OKClick(); }); });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnAddSigners);
    buttons->addWidget(btnRemoveSigners);
    buttons->addWidget(btnRemoveAllSigners);
    buttons->addStretch();
    auto* additional = new QGridLayout(pnlAdditional);
    additional->setContentsMargins(0, 0, 0, 0);
    additional->addWidget(lblSource, 0, 0);
    additional->addWidget(DstLabel, 0, 2);
    additional->addWidget(cboSrcList, 1, 0);
    additional->addLayout(buttons, 1, 1);
    additional->addWidget(DstList, 1, 2);
    auto* layout = new QVBoxLayout(pnlBaseCanvas);
    auto* lblAuthor = new QLabel(QStringLiteral("Author (not editable)"));
    lblAuthor->setObjectName(QStringLiteral("lblAuthor"));
    layout->addWidget(lblAuthor);
    layout->addWidget(txtAuthor);
    layout->addWidget(lblCosigner);
    layout->addWidget(cboCosigner);
    layout->addWidget(pnlAdditional, 1);
    resize(520, 420);
}

// Fills a freshly built dialog. Rows are appended without clearing the lists first, so a second
// call on the same dialog would show signers twice.
void TfrmAddlSigners::Open(qint64 NoteIEN, int SigAction, TTBDateTime RefDate, int TabID,
                           const QStringList& Exclusions) {
    FNoteIEN = NoteIEN;
    FSigAction = SigAction;
    FRefDate = RefDate;
    FTabID = TabID;
    FExclusions = Exclusions;
    FToday = FloatParamText(FetchServerToday());
    // Cosigner-only mode gives back the height of the hidden panel but never goes below 180: at
    // height 420, a hint of 200 leaves 220, while a hint of 300 would leave 120 and is raised to
    // 180.
    if (SigAction == 2) {
        const int hidden = pnlAdditional->sizeHint().height();
        pnlAdditional->hide();
        resize(width(), qMax(180, height() - hidden));
    }
    // Each line goes to one place by its role, and a role other than author or cosigner counts as
    // an additional signer. The lines also stay in FExclusions, which is how OKClick later tells
    // existing rows from new ones.
    for (const QString& line : FExclusions) {
        const QString role = Piece(line, u'^', 3);
        if (role == kAuthorRole) {
            txtAuthor->setText(Piece(line, u'^', 2));
        } else if (role == kCosignerRole) {
            cboCosigner->SetItemIndex(cboCosigner->Items().Add(line));
        } else {
            DstList->AddRow(line);
            btnRemoveAllSigners->setEnabled(true);
        }
    }
    if (SigAction == 2 || SigAction == 3) {
        lblCosigner->setText(QStringLiteral("Expected cosigner"));
        cboCosigner->SetCaption(QStringLiteral("Expected cosigner"));
        cboCosigner->setStyleSheet(QString());
        cboCosigner->setEnabled(true);
        // The current cosigner is noted before InitLongList reloads the box and is then selected
        // again by number. Without this the note's cosigner could be lost from view just by
        // opening the dialog.
        const qint64 current = cboCosigner->ItemIndex() >= 0 ? cboCosigner->ItemIEN() : 0;
        cboCosigner->InitLongList(QString());
        if (current > 0)
            cboCosigner->SelectByIEN(current);
    }
    if (SigAction == 1 || SigAction == 3)
        cboSrcList->InitLongList(QString());
    FChanged = false;
}

TSignerResult TfrmAddlSigners::Result() const {
    return TSignerResult{FChanged, FSigners, FCosigner};
}

// Emptying the box clears the selection, which ValidateCosigner then treats as no cosigner. Any
// other text is handled as a choice. The event still goes on to the base class, so normal focus
// handling is kept.
bool TfrmAddlSigners::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == cboCosigner && Event->type() == QEvent::FocusOut) {
        if (cboCosigner->Text().isEmpty())
            cboCosigner->SetItemIndex(-1);
        else
            RunGuarded(this, [this] { CosignerChange(); });
    }
    return TfrmBase508Dialog::eventFilter(Watched, Event);
}

// Active accounts pass silently. For an inactive one the user decides, and any answer but Cancel
// accepts the person.
bool TfrmAddlSigners::AcceptsInactive(qint64 Person) {
    if (!IsUserInactive(QString::number(Person)))
        return true;
    return ShowMessageBox(QStringLiteral("This entry can be selected, however their system account has been\r\n "
                                         "temporarily inactivated and that person should be contacted to resolve the "
                                         "issue."),
                          QStringLiteral("Inactive User Alert"), MB_OKCANCEL | MB_ICONWARNING) != mrCancel;
}

bool TfrmAddlSigners::InDstList(qint64 Person) const {
    for (int i = 0; i < DstList->Count(); ++i)
        if (PersonOf(DstList->RawText(i)) == Person)
            return true;
    return false;
}

// Matches on the number alone, whatever the role, so the author, the cosigner and the signers
// already on the note are covered by one test.
bool TfrmAddlSigners::IsExcluded(qint64 Person) const {
    return std::any_of(FExclusions.begin(), FExclusions.end(),
                       [Person](const QString& line) { return PersonOf(line) == Person; });
}

// Reached from the button, a mouse click and Enter. The last two do not depend on the button being
// enabled, so the selection and duplicate tests are made again here.
void TfrmAddlSigners::AddSignerClick() {
    if (cboSrcList->ItemIndex() < 0)
        return;
    const QString line = cboSrcList->Items().Get(cboSrcList->ItemIndex());
    const qint64 person = PersonOf(line);
    if (!AcceptsInactive(person))
        return;
    if (InDstList(person)) {
        ShowMessageBox(QStringLiteral("You have already selected that additional signer"), kAddingCaption,
                       MB_OK | MB_ICONWARNING);
        return;
    }
    if (IsExcluded(person)) {
        ShowMessageBox(QStringLiteral("Cannot select author, user, expected signer, or expected cosigner"),
                       kAddingCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    // The full line from the source list is stored, not just the visible name, because OKClick
    // sends the raw row. The two refreshes then update the remove buttons and disable Add for the
    // person just added.
    DstList->AddRow(line);
    DstListChange();
    SrcListChange();
}

// Tests the selection and the current signers but not FExclusions, so choosing the author leaves
// Add enabled and AddSignerClick explains the refusal in a message.
void TfrmAddlSigners::SrcListChange() {
    btnAddSigners->setEnabled(cboSrcList->ItemIndex() >= 0 && !InDstList(cboSrcList->ItemIEN()));
}

void TfrmAddlSigners::DstListChange() {
    int selected = 0;
    for (int i = 0; i < DstList->Count(); ++i)
        selected += DstList->Selected(i) ? 1 : 0;
    // A list whose first line names nobody holds no signer to remove.
    const bool placeholder = selected == 1 && Piece(DstList->RawText(0), u'^', 1).isEmpty();
    btnRemoveSigners->setEnabled(selected > 0 && !placeholder);
    btnRemoveAllSigners->setEnabled(DstList->Count() > 0 && !placeholder);
}

// Records a REMOVE line for each selected row before deleting it. The line also leaves
// FExclusions, so a signer taken off by mistake can be added again; the new row then follows the
// earlier REMOVE in FSigners.
void TfrmAddlSigners::RemoveSelected() {
    // Runs from the last row up, since deleting a row shifts the ones below it and a forward loop
    // would skip some.
    for (int i = DstList->Count() - 1; i >= 0; --i) {
        if (!DstList->Selected(i))
            continue;
        const QString line = DstList->RawText(i);
        FSigners += RemovalOf(line);
        FExclusions.removeAll(line);
        DstList->DeleteRow(i);
    }
}

void TfrmAddlSigners::RemoveSignersClick() {
    RemoveSelected();
    DstListChange();
    SrcListChange();
}

// Selecting each row first lets this share the bookkeeping of the ordinary removal.
void TfrmAddlSigners::RemoveAllSignersClick() {
    for (int i = 0; i < DstList->Count(); ++i)
        DstList->SetSelected(i, true);
    RemoveSignersClick();
}

// Passes at once on other tabs, and also when the box is disabled, as in mode 1 where the user
// could not correct it. Otherwise it needs a selected person with a positive number who is
// authorized for this document's title on FRefDate.
bool TfrmAddlSigners::ValidateCosigner() {
    if (!IsProgressNoteTab(FTabID) || !cboCosigner->isEnabled())
        return true;
    if (cboCosigner->ItemIndex() < 0 || cboCosigner->ItemIEN() <= 0) {
        ShowMessageBox(QStringLiteral("A cosigner is required"), QStringLiteral("No cosigner selected"),
                       MB_OK | MB_ICONWARNING);
        return false;
    }
    if (IsAuthorizedCosigner(FetchDocumentTitle(FNoteIEN), 0, cboCosigner->ItemIEN(), FRefDate))
        return true;
    ShowMessageBox(cboCosigner->Text() + QStringLiteral(" is not authorized to cosign this document."),
                   QStringLiteral("Invalid Cosigner"), MB_OK | MB_ICONWARNING);
    return false;
}

// Applies a newly chosen cosigner. It can run twice for one choice, by click and then by loss of
// focus; once the cosigner line in FExclusions names that person, the second run stops before
// asking anything.
void TfrmAddlSigners::CosignerChange() {
    if (cboCosigner->ItemIndex() < 0)
        return;
    const QString chosen = cboCosigner->Items().Get(cboCosigner->ItemIndex());
    const qint64 person = PersonOf(chosen);
    const auto current = std::find_if(FExclusions.begin(), FExclusions.end(), [](const QString& line) {
        return Piece(line, u'^', 3) == kCosignerRole;
    });
    if (current != FExclusions.end() && PersonOf(*current) == person)
        return;
    if (!AcceptsInactive(person) || !ValidateCosigner())
        return;
    // The same person may not be both cosigner and additional signer, so a matching row is taken
    // off the list and its removal recorded.
    for (int i = DstList->Count() - 1; i >= 0; --i) {
        if (PersonOf(DstList->RawText(i)) != person)
            continue;
        FSigners += RemovalOf(DstList->RawText(i));
        DstList->DeleteRow(i);
    }
    // Keeping the role in piece 3, as in "34^NAME^Expected Cosigner", lets the next change find
    // this line again, and IsExcluded then blocks the new cosigner as an additional signer.
    const QString cosignerLine = Pieces(chosen, u'^', 1, 2) + u'^' + kCosignerRole;
    for (QString& line : FExclusions)
        if (Piece(line, u'^', 3) == kCosignerRole)
            line = cosignerLine;
    DstListChange();
}

// Signers are appended only after the checks have passed, so a refused OK can be repeated without
// sending a row twice.
void TfrmAddlSigners::OKClick() {
    FChanged = false;
    // An empty list is still valid in mode 1 if FSigners holds removals: taking off the last
    // signer is a change to send.
    if (FSigAction == 1 && DstList->Count() == 0 && FSigners.isEmpty()) {
        ShowMessageBox(QStringLiteral("Select signers or press Cancel."), kAddingCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    if (!ValidateCosigner())
        return;
    FChanged = true;
    FCosigner = cboCosigner->ItemIndex() >= 0 ? cboCosigner->ItemIEN() : 0;
    // Rows whose full text is still in FExclusions were on the note already, so just the new ones
    // are sent, after the removals collected earlier.
    for (int i = 0; i < DstList->Count(); ++i)
        if (!FExclusions.contains(DstList->RawText(i)))
            FSigners += DstList->RawText(i);
    SetModalResult(mrOk);
}

// Callers should go by the answer or by Changed before using Signers: after Cancel the list can
// still hold REMOVE lines from clicks made in the dialog.
int ShowAdditionalSigners(int FontSize, qint64 NoteIEN, int SigAction, TTBDateTime RefDate, int TabID,
                          TSignerResult& Result, const QStringList& Exclusions) {
    TfrmAddlSigners* dialog = CreateForm<TfrmAddlSigners>(nullptr);
    dialog->SetFontSize(FontSize);
    // The font is set before Open because Open measures the signer panel in mode 2, and its size
    // hint depends on the font.
    QFont font = dialog->font();
    font.setPointSize(FontSize);
    dialog->setFont(font);
    int answer = mrCancel;
    RunGuarded(dialog, [&] {
        dialog->Open(NoteIEN, SigAction, RefDate, TabID, Exclusions);
        answer = dialog->ShowModal() == mrOk ? mrOk : mrCancel;
    });
    Result = dialog->Result();
    dialog->Free();
    return answer;
}
