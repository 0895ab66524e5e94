/*
 * Asks for the moment vitals were taken and connects that dialog to the date check. The
 * two-argument CheckVitalsDate only supplies callbacks (the server's clock, a Yes/No box and the
 * dialog); the overload taking TVitalsDatePrompts decides which of them to call. SelectVitalsDate
 * keeps the form for a single call: it presets the date box, runs the form modally and reads the
 * box before the form is freed.
 */
#include "fVitalsDate.h"

#include "uVitals.h"

#include "common/FontHelpers.h"
#include "common/MessageBox.h"
#include "controls/QLDateBox.h"
#include "data/rServerDate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScopeGuard>

TfrmVitalsDate::TfrmVitalsDate(TComponent* AOwner)
    : TfrmBase508Form(AOwner),
      lblDate(new QLabel(QStringLiteral("&Enter Vital Entry Date and Time:"), this)),
      dteVitals(new TQLDateBox(this)),
      btnNow(new QPushButton(QStringLiteral("&NOW"), this)),
      btnOK(new QPushButton(QStringLiteral("&OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("&Cancel"), this)) {
    SetName(QStringLiteral("frmVitalsDate"));
    setWindowTitle(QStringLiteral("Vitals Date & Time"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dteVitals->setObjectName(QStringLiteral("dteVitals"));
    lblDate->setObjectName(QStringLiteral("lblDate"));
    btnNow->setObjectName(QStringLiteral("btnNow"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    dteVitals->SetRequireTime(true);
    lblDate->setBuddy(dteVitals);
    btnOK->setDefault(true);
    SetDefaultButton(btnOK);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QGridLayout(this);
    layout->addWidget(lblDate, 0, 0, 1, 2);
    layout->addWidget(dteVitals, 1, 0);
    layout->addWidget(btnNow, 1, 1);
    layout->addLayout(buttons, 2, 0, 1, 2);
    // The fixed size constraint ties the window to the layout's size hint, so it follows the font
    // that SelectVitalsDate sets after construction, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(dteVitals, btnNow);
    setTabOrder(btnNow, btnOK);
    setTabOrder(btnOK, btnCancel);

    // The button enters the word NOW, not a computed time; turning it into a date is left to the
    // box.
    connect(btnNow, &QPushButton::clicked, this, [this] { dteVitals->setText(QStringLiteral("NOW")); });
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

// The base class handles the key first and may change it. Key is a reference, so zeroing it after
// Escape tells the caller that the key is used up.
void TfrmVitalsDate::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    TfrmBase508Form::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        SetModalResult(mrCancel);
        Key = 0;
    }
}

void TfrmVitalsDate::showEvent(QShowEvent* Event) {
    TfrmBase508Form::showEvent(Event);
    dteVitals->setFocus();
}

bool SelectVitalsDate(TTBDateTime& Date) {
    TfrmVitalsDate* form = CreateForm<TfrmVitalsDate>(nullptr);
    // The form is created without an owner, so this guard releases it on each way out, Cancel and
    // exceptions included.
    const auto release = qScopeGuard([form] { form->Free(); });
    QFont font = form->font();
    font.setPointSize(MainFontSize());
    form->setFont(font);
    form->dteVitals->SetTBDateTime(Date);
    if (form->ShowModal() != mrOk)
        return false;
    const TTBDateTime chosen = form->dteVitals->TBDateTime();
    // Without a positive date in the box, Date keeps its old value although the result is still
    // true: true means OK was pressed, not that Date changed.
    if (chosen > 0)
        Date = chosen;
    return true;
}

bool CheckVitalsDate(TTBDateTime& Date, bool AskFirst) {
    // The callbacks take the caption first while ShowMessageBox takes the text first. The 6 is the
    // Windows result for Yes. SelectVitalsDate's result is dropped, so after Cancel the check sees
    // just an unchanged date.
    const TVitalsDatePrompts prompts{
        [] { return FetchServerNow(); },
        [](const QString& Caption, const QString& Text) {
            return ShowMessageBox(Text, Caption, MB_YESNO | MB_ICONWARNING) == 6;
        },
        [](TTBDateTime& Picked) { SelectVitalsDate(Picked); },
    };
    return CheckVitalsDate(Date, AskFirst, prompts);
}
