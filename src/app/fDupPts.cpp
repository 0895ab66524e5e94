/*
 * Asks the user which of several similar patients is meant. The caller fills the list with
 * SetPatients, runs the form and then reads OKPressed and DFN. The OK button and a double click
 * share one handler, while Cancel and Escape only set the modal result, so the DFN stays empty
 * after a cancel.
 */
#include "fDupPts.h"

#include "common/MessageBox.h"
#include "controls/CaptionListView.h"
#include "controls/uQV_Utils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

TfrmDupPts::TfrmDupPts(TComponent* AOwner, QWidget* Parent)
    : TfrmBase508Form(AOwner, Parent),
      lblSelDupPts(new QLabel(QStringLiteral("Please &select the correct patient:"))),
      lboSelPt(new TCaptionListView),
      btnOK(NewOKButton(nullptr)),
      btnCancel(NewButton("btnCancel", QStringLiteral("&Cancel"), nullptr)) {
    SetName(QStringLiteral("frmDupPts"));
    setWindowTitle(QStringLiteral("Similar Patients"));
    lboSelPt->setObjectName(QStringLiteral("lboSelPt"));
    lblSelDupPts->setObjectName(QStringLiteral("lblSelDupPts"));
    lboSelPt->SetCaption(QStringLiteral("Please select the correct patient"));
    // Piece 1, the DFN, stays out of sight: pieces 2 to 4 go to the columns in the order they are
    // added below.
    lboSelPt->SetPieces(QStringLiteral("2,3,4"));
    lboSelPt->AddColumn(QStringLiteral("Name"), 200);
    lboSelPt->AddColumn(QStringLiteral("DOB"), 100);
    lboSelPt->AddColumn(QStringLiteral("SSN"), 100);
    lboSelPt->setRootIsDecorated(false);
    lblSelDupPts->setBuddy(lboSelPt);
    connect(btnOK, &QPushButton::clicked, this, &TfrmDupPts::OKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(lboSelPt, &QAbstractItemView::doubleClicked, this, &TfrmDupPts::OKClick);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { SetModalResult(mrCancel); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSelDupPts);
    layout->addWidget(lboSelPt, 1);
    layout->addLayout(buttons);
    resize(460, 240);
}

void TfrmDupPts::SetPatients(const TStringList& List) {
    // Rows are added to those already in the list; nothing is cleared first.
    for (int i = 0; i < List.Count(); ++i)
        lboSelPt->Add(List[i]);
}

void TfrmDupPts::OKClick() {
    // Without a chosen row the form stays open and its result is untouched, so the user can pick
    // one and try again.
    if (lboSelPt->ItemIndex() < 0) {
        ShowMessageBox(QStringLiteral("A patient has not been selected."), QStringLiteral("No Patient Selected"), MB_OK);
        return;
    }
    FOKPressed = true;
    FDFN = lboSelPt->ItemID().toString();
    SetModalResult(mrOk);
}
