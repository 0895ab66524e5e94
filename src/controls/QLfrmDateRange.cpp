/*
 * Asks for a start and an end date in two date boxes laid out at fixed pixel positions. OK runs
 * OKClick, which passes the boxes through Checked; the dialog is accepted only when both come back
 * without a message. Cancel rejects without looking at the boxes.
 */
#include "QLfrmDateRange.h"

#include "GuardedHandler.h"

#include "common/AccessibleColors.h"
#include "common/FontHelpers.h"
#include "common/MessageBox.h"

namespace {

QLabel* Label(const QString& Text, const QString& Name, QWidget* Parent) {
    auto* label = new QLabel(Text, Parent);
    label->setObjectName(Name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The boxes share top and size, so only Left differs: 8 + 121 ends the first at 129, and the
// second starts at 145, in line with its label.
TQLDateBox* Box(const QString& Name, int Left, QWidget* Parent) {
    auto* box = new TQLDateBox(Parent);
    box->setObjectName(Name);
    box->setGeometry(Left, 58, 121, 21);
    return box;
}

// The box's message in an OK box titled Caption; whether it had none.
bool Checked(TQLDateBox* Box, const QString& Caption) {
    // Validate reports through message; an empty one means the box is accepted.
    QString message;
    Box->Validate(message);
    if (message.isEmpty())
        return true;
    ShowMessageBox(message, Caption, MB_OK);
    return false;
}

} // namespace

const TAccessibleTexts TQLfrmDateRange::AccessibleTexts = {
    {QStringLiteral("FCalStart"), QStringLiteral("From date/time. Press the enter key to access.")},
    {QStringLiteral("FCalStop"), QStringLiteral("Through date/time. Press the enter key to access.")},
};

TQLfrmDateRange::TQLfrmDateRange(QWidget* Parent)
    : Tfrm2006Compatibility(Parent),
      lblInstruct(Label(QStringLiteral("Select a date range -"), QStringLiteral("lblInstruct"), this)),
      lblStart(Label(QStringLiteral("Begin Date"), QStringLiteral("lblStart"), this)),
      lblStop(Label(QStringLiteral("End Date"), QStringLiteral("lblStop"), this)),
      cmdOK(new QPushButton(QStringLiteral("OK"), this)),
      cmdCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      FCalStart(Box(QStringLiteral("FCalStart"), 8, this)),
      FCalStop(Box(QStringLiteral("FCalStop"), 145, this)) {
    setObjectName(QStringLiteral("QLfrmDateRange"));
    setWindowTitle(QStringLiteral("Date Range"));
    setFont(MainFont());
    lblInstruct->setWordWrap(true);
    lblInstruct->setGeometry(8, 8, 258, 28);
    lblStart->setGeometry(8, 40, 121, 16);
    lblStop->setGeometry(145, 40, 121, 16);
    lblStart->setBuddy(FCalStart);
    lblStop->setBuddy(FCalStop);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setGeometry(110, 92, 75, 25);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(191, 92, 75, 25);
    // The right column ends at 266 (145 + 121, and 191 + 75 for Cancel), which leaves the same 8
    // pixel margin as on the left.
    setFixedSize(274, 125);
    setTabOrder(FCalStart, FCalStop);
    ApplyAccessTexts(AccessibleTexts);
    UpdateColorsForAccessibility(this, false);
    // The boxes are read by the server.
    connect(cmdOK, &QPushButton::clicked, this, Guarded(this, [this] { OKClick(); }));
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TQLfrmDateRange::OKClick() {
    // The && stops at a bad start date, so one click shows at most one message.
    if (Checked(FCalStart, QStringLiteral("Start Date Error")) && Checked(FCalStop, QStringLiteral("Stop Date Error")))
        accept();
}
