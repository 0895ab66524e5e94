/*
 * Lets the user pick one division and hands back its raw line rather than the text shown. The list
 * is filled in the order of the lines, so a row number is also an index into FDivisions. OK and a
 * double-click both go through Choose, which sets FChosen before accepting; Cancel goes straight
 * to reject and leaves it empty.
 */
#include "SelDivForm.h"

#include "broker/SignonUi.h"
#include "broker/wire/KOFCipher.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Piece 3 goes in front of piece 2: "12^EAST^500^1" becomes "(500) EAST".
QString TSelDivForm::DisplayText(const QString& Division) {
    return QStringLiteral("(") + BrokerPiece(Division, KOFDelim, 3) + QStringLiteral(") ") +
           BrokerPiece(Division, KOFDelim, 2);
}

TSelDivForm::TSelDivForm(const QStringList& Divisions, ISignonUi& Ui, QWidget* Parent)
    : QDialog(Parent), DivListBox(new QListWidget(this)), FDivisions(Divisions), FUi(Ui) {
    setObjectName(QStringLiteral("SelDivForm"));
    DivListBox->setObjectName(QStringLiteral("DivListBox"));
    setWindowTitle(QStringLiteral("Select Division"));
    auto* label = new QLabel(QStringLiteral("Must Select Division To Continue Signon!"), this);
    label->setObjectName(QStringLiteral("lblDivision"));
    label->setBuddy(DivListBox);
    DivListBox->setAccessibleName(QStringLiteral("Divisions"));
    // The list must stay unsorted, because Choose looks the row up in FDivisions.
    for (int i = 0; i < Divisions.size(); ++i) {
        DivListBox->addItem(DisplayText(Divisions[i]));
        // Each marked line moves the current row, so a later mark replaces an earlier one.
        if (BrokerPiece(Divisions[i], KOFDelim, 4) == QStringLiteral("1"))
            DivListBox->setCurrentRow(i);
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("pnlButtons"));
    QPushButton* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    ok->setDefault(true);
    // Connected to Choose and not to accept, so that OK with nothing selected keeps the window
    // open.
    connect(buttons, &QDialogButtonBox::accepted, this, &TSelDivForm::Choose);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        FUi.InformationBox(QStringLiteral("Select a division from the list and click OK.  A division must be selected "
                                          "in order to continue with your signon.  To abort process click on Cancel "
                                          "but signon will NOT be completed."));
    });
    connect(DivListBox, &QListWidget::itemDoubleClicked, this, &TSelDivForm::Choose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(DivListBox);
    layout->addWidget(buttons);
    DivListBox->setFocus();
}

void TSelDivForm::Choose() {
    const int row = DivListBox->currentRow();
    // A current row is not enough: a list that gains the focus can make its first row current
    // without selecting it, and that must not count as a choice.
    if (row < 0 || !DivListBox->currentItem()->isSelected()) {
        FUi.InformationBox(QStringLiteral("A Division was not selected!"));
        return;
    }
    // The only place that sets FChosen, so every other way of closing the window reports no
    // division.
    FChosen = FDivisions[row];
    accept();
}
