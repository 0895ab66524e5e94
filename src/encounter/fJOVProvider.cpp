/*
 * Settles who the primary provider of an encounter is, asking the user only when the provider list
 * has none. EnsurePrimaryProvider copies the two pending candidates into the dialog, asks about
 * the default one and, if that is declined, about the other. From either question the user can
 * switch to a provider list, which turns Yes and No into OK and Cancel, so the modal result tells
 * whether a candidate was confirmed or a list line picked. The result is then added to the
 * provider list as primary.
 */
#include "fJOVProvider.h"

#include "access/FormClassRegistry.h"
#include "common/FontHelpers.h"
#include "common/MessageBox.h"
#include "common/Pieces.h"
#include "controls/QLComboBox.h"
#include "controls/QLStrings.h"
#include "controls/uQV_Utils.h"
#include "data/JOVData.h"
#include "data/User.h"
#include "data/rListPages.h"
#include "data/uCore.h"
#include "platform/AlignLayout.h"

#include <QLabel>
#include <QPushButton>

namespace {

const TFormClassRegistration JOVProviderClass(QStringLiteral("TfrmJOVProvider"),
                                              QStringLiteral("(('Component = lblMsg' 'Status = stsDefault')"
                                                             " ('Component = cboPrimary' 'Status = stsDefault')"
                                                             " ('Component = btnSelect' 'Status = stsDefault')"
                                                             " ('Component = btnYes' 'Status = stsDefault')"
                                                             " ('Component = btnNo' 'Status = stsDefault'))"));

const QString kSelectText = QStringLiteral("Please Select the Primary Provider for this Encounter.");
constexpr int kSelectionHeight = 250;

// FIEN and FName share this layout: slot 1 holds the pending default, slot 0 the other pending
// provider.
int Index(bool ADefault) {
    return ADefault ? 1 : 0;
}

} // namespace

TfrmJOVProvider::TfrmJOVProvider(TComponent* AOwner, QWidget* Parent)
    : TfrmBase508Form(AOwner, Parent),
      lblMsg(new QLabel(this)),
      cboPrimary(new TQLComboBox(this)),
      pnlButtons(NewPanel("pnlButtons", this)),
      btnSelect(NewButton("btnSelect", QStringLiteral("&Select Primary"), pnlButtons)),
      btnYes(NewButton("btnYes", QStringLiteral("&Yes"), pnlButtons)),
      btnNo(NewButton("btnNo", QStringLiteral("&No"), pnlButtons)) {
    SetName(QStringLiteral("frmJOVProvider"));
    setWindowTitle(QStringLiteral("Primary Encounter Provider"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setWordWrap(true);
    lblMsg->setTextFormat(Qt::PlainText);
    lblMsg->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    lblMsg->setFocusPolicy(Qt::StrongFocus);
    cboPrimary->setObjectName(QStringLiteral("cboPrimary"));
    cboPrimary->SetStyle(TQLComboStyle::qlcsSimple);
    cboPrimary->SetLongList(true);
    cboPrimary->SetPieces(QStringLiteral("2,3"));
    cboPrimary->ListBox().SetLookupPiece(2);
    cboPrimary->SetCaption(QStringLiteral("Primary Provider for this Encounter"));
    cboPrimary->setVisible(false);
    btnYes->setDefault(true);
    pnlButtons->resize(width(), 40);
    SetAlign(pnlButtons, TAlign::alBottom);
    SetAlign(btnNo, TAlign::alRight);
    SetAlign(btnYes, TAlign::alRight);
    SetAlign(btnSelect, TAlign::alLeft);
    lblMsg->resize(width(), 60);
    SetAlign(lblMsg, TAlign::alTop);
    SetAlign(cboPrimary, TAlign::alClient);
    btnSelect->resize(MainCanvasTextWidth(btnSelect->text()) + 32, btnSelect->height());
    resize(420, 60 + 40 + 164);
    connect(btnSelect, &QPushButton::clicked, this, [this] { btnSelectClick(); });
    // The caption decides the result: a button gives mrYes or mrNo during a question and mrOk or
    // mrCancel once btnSelectClick has renamed it. The texts compared here must stay identical to
    // those set there, ampersand included.
    connect(btnYes, &QPushButton::clicked, this,
            [this] { SetModalResult(btnYes->text() == QStringLiteral("&OK") ? mrOk : mrYes); });
    connect(btnNo, &QPushButton::clicked, this,
            [this] { SetModalResult(btnNo->text() == QStringLiteral("&Cancel") ? mrCancel : mrNo); });
    cboPrimary->OnNeedData = [this](QObject*, const QString& StartFrom, int Direction, int) {
        cboPrimaryNeedData(StartFrom, Direction);
    };
    cboPrimary->OnChange = [this](QObject*) { cboPrimaryChange(); };
}

void TfrmJOVProvider::ShowQuestion(const QString& Text) {
    FQuestion = Text;
    // The label gets bare line feeds, while FQuestion and the combo caption keep the text as
    // passed.
    lblMsg->setText(QString(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    cboPrimary->SetCaption(Text);
}

// With ForceSelect the candidates are not looked at and the dialog opens on the list. Otherwise
// the slot chosen by FUseDefault must be filled first; an IEN of 0 there returns mrAbort without
// showing anything.
int TfrmJOVProvider::AskUser(bool ForceSelect) {
    if (ForceSelect) {
        btnSelectClick();
        return ShowModal();
    }
    const qint64 ien = FIEN[size_t(Index(FUseDefault))];
    if (ien == 0)
        return mrAbort;
    const QString& name = FName[size_t(Index(FUseDefault))];
    // With the name X and the patient Y this gives "Is X the Primary Provider for this Encounter",
    // a line break and "for Y?". If X is the current user, it starts "Are You, X, the Primary
    // Provider" instead.
    QString question = ien == User->DUZ()
                           ? QStringLiteral("Are You, ") + name + u',' + QStringLiteral(" the Primary Provider for this Encounter")
                           : QStringLiteral("Is ") + name + QStringLiteral(" the Primary Provider for this Encounter");
    if (!fPatientName.isEmpty())
        question += QStringLiteral("\r\nfor ") + fPatientName;
    question += u'?';
    ShowQuestion(question);
    // The combo is still hidden during a question, so the height covers just the message and the
    // buttons.
    resize(width(), lblMsg->height() + pnlButtons->height());
    return ShowModal();
}

// Switches the dialog from asking to picking, and nothing here switches it back. It serves the
// Select button as well as AskUser, which calls it before the form is shown.
void TfrmJOVProvider::btnSelectClick() {
    resize(width(), lblMsg->height() + pnlButtons->height() + kSelectionHeight);
    cboPrimary->setVisible(true);
    btnSelect->setVisible(false);
    btnYes->setText(QStringLiteral("&OK"));
    btnNo->setText(QStringLiteral("&Cancel"));
    ShowQuestion(kSelectText);
    cboPrimary->InitLongList(User->Name());
    FocusSafely(cboPrimary);
}

// Visit category E takes its lines from PersonListPage, which is given no date. Other categories
// pass the person class date as fixed text with six decimals, so 12.5 becomes "12.500000"; without
// FJOVData the date is 0.
void TfrmJOVProvider::cboPrimaryNeedData(const QString& StartFrom, int Direction) {
    if (FJOVData && FJOVData->VisitCategory() == u'E')
        cboPrimary->ForDataUse(PersonListPage(StartFrom, Direction));
    else
        cboPrimary->ForDataUse(ProviderListPageOnDate(
            StartFrom, Direction, QString::number(FJOVData ? FJOVData->PersonClassDate() : 0, 'f', 6)));
}

// Checks the picked provider against the person class date as soon as the selection changes. An
// empty reason means the pick stands. Category E is exempt, in line with its undated list.
void TfrmJOVProvider::cboPrimaryChange() {
    const int index = cboPrimary->ItemIndex();
    if (index < 0 || !FJOVData || FJOVData->VisitCategory() == u'E')
        return;
    const QString line = cboPrimary->Items().Get(index);
    const qint64 ien = Piece(line, u'^', 1).toLongLong();
    if (ien == 0)
        return;
    QString reason;
    InvalidProviderReason(reason, FJOVData->PersonClassDate(), ien);
    if (reason.isEmpty())
        return;
    ShowMessageBox(Piece(line, u'^', 2) + reason, QStringLiteral("Invalid Provider"), MB_OK | MB_ICONERROR);
    // Clearing the selection keeps the refused provider out, because EnsurePrimaryProvider adds a
    // picked line only while ItemIndex is 0 or more. Should this raise OnChange again, the index
    // test above ends it.
    cboPrimary->SetItemIndex(-1);
}

bool EnsurePrimaryProvider(TJOVProviderList& Providers, TJOVData& JOVData, const QString& PatientName) {
    if (Providers.PrimaryIdx() < 0)
        InitPendingProviders(Providers, JOVData);
    // The index is read again, so a primary present after InitPendingProviders means nobody is
    // asked.
    if (Providers.PrimaryIdx() >= 0)
        return false;
    auto* dialog = CreateForm<TfrmJOVProvider>(nullptr);
    const std::unique_ptr<TComponent, void (*)(TComponent*)> freed(dialog, [](TComponent* Form) { Form->Free(); });
    // AskUser puts its own line break before "for". A leading break kept in the name would leave
    // "for" alone on its line.
    QString name = QString(PatientName).remove(u'&');
    if (name.startsWith(QStringLiteral("\r\n")))
        name.remove(0, 2);
    dialog->fPatientName = name;
    dialog->SetFontSize(MainFontSize());
    QFont bold = dialog->lblMsg->font();
    bold.setBold(true);
    dialog->lblMsg->setFont(bold);
    dialog->FJOVData = &JOVData;
    for (const bool isDefault : {false, true}) {
        dialog->FIEN[size_t(Index(isDefault))] = Providers.PendingIEN(isDefault);
        dialog->FName[size_t(Index(isDefault))] = Providers.PendingName(isDefault);
    }
    int answer = mrNone;
    if (dialog->FIEN[0] != 0 || dialog->FIEN[1] != 0) {
        dialog->FUseDefault = true;
        answer = dialog->AskUser(false);
        // A cancelled pick gives mrCancel and so does not lead to a second question. With 57 in
        // slot 0 and 0 in slot 1, the first call returns mrAbort unseen and the second asks about
        // 57. Equal slots are skipped, since the same question would come twice.
        if ((answer == mrNo || answer == mrAbort) && dialog->FIEN[0] != dialog->FIEN[1]) {
            dialog->FUseDefault = false;
            answer = dialog->AskUser(false);
        }
    } else {
        answer = dialog->AskUser(true);
    }
    if (answer == mrYes) {
        // FUseDefault still points at the candidate asked about last, which is the one the user
        // confirmed.
        const size_t asked = size_t(Index(dialog->FUseDefault));
        Providers.AddProvider(QString::number(dialog->FIEN[asked]), dialog->FName[asked], true);
    } else if (answer == mrOk && dialog->cboPrimary->ItemIndex() >= 0) {
        const QString line = dialog->cboPrimary->Items().Get(dialog->cboPrimary->ItemIndex());
        Providers.AddProvider(Piece(line, u'^', 1), Piece(line, u'^', 2), true);
    }
    // Read from the list rather than from the answer, so that OK without a selected line also
    // counts as having no primary.
    return Providers.PrimaryIdx() < 0;
}
