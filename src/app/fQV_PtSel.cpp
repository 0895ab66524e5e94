#include "fQV_PtSel.h"

#include "controls/QLComboBox.h"
#include "data/oQV_PtData.h"
#include "data/uCore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

TfrmQVPtSel::TfrmQVPtSel(TComponent* AOwner, QWidget* Parent)
    : TfrmPage(AOwner, Parent),
      pnlTop(new QWidget),
      lblPatient(new QLabel(QStringLiteral("&Patients"))),
      cboPatient(new TQLComboBox),
      pnlSelectedPatients(new QWidget),
      splPatients(new QSplitter(Qt::Vertical)),
      pnlButtons(new QWidget),
      cmdOK(new QPushButton(QStringLiteral("&OK"))),
      cmdCancel(new QPushButton(QStringLiteral("Cancel"))) {
    SetName(QStringLiteral("frmQVPtSel"));
    setWindowTitle(QStringLiteral("Patient Selection"));
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    splPatients->setObjectName(QStringLiteral("splPatients"));
    cboPatient->setObjectName(QStringLiteral("cboPatient"));
    cboPatient->SetCaption(lblPatient->text());
    lblPatient->setBuddy(cboPatient);

    auto* top = new QVBoxLayout(pnlTop);
    top->addWidget(lblPatient);
    top->addWidget(cboPatient);
    splPatients->addWidget(pnlTop);
    splPatients->addWidget(pnlSelectedPatients);

    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    pnlButtons->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splPatients, 1);
    layout->addWidget(pnlButtons);
}

void TfrmQVPtSel::setEncounter() {}

bool TfrmQVPtSel::isComplete() const {
    return Encounter && Encounter->Provider() > 0 && Encounter->Location() > 0 && Encounter->DateTime() > 0;
}

void TfrmQVPtSel::setLayout(const QString& aLayout) {
    FLayout = aLayout;
}

void TfrmQVPtSel::setActionStatus() {}

int TfrmQVPtSel::PatientsCount() const {
    return static_cast<int>(SelectedPatients.size());
}

void TfrmQVPtSel::SetFontSize(int NewFontSize) {
    TfrmPage::SetFontSize(NewFontSize);
    QFont f = font();
    f.setPointSize(NewFontSize);
    setFont(f);
}
