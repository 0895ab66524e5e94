/*
 * Builds the button bar and canvas of an OK/Cancel dialog and turns its buttons and Esc into a
 * modal result, which ends ShowModal in the base form. The constructor makes and aligns the
 * controls; AfterConstruction then corrects the tab order, which has to wait until the
 * descendants' controls exist.
 */
#include "fBase508Dialog.h"

#include "uQV_Utils.h"

#include "access/FormClassRegistry.h"
#include "common/ProgramSettings.h"
#include "platform/AlignLayout.h"

#include <QPushButton>

namespace {

const TFormClassRegistration
    Base508DialogClass(QStringLiteral("TfrmBase508Dialog"),
                       QStringLiteral("(('Component = frmBase508Dialog' 'Status = stsDefault')"
                                      " ('Component = pnlBaseButtons' 'Status = stsDefault')"
                                      " ('Component = cmdOK' 'Status = stsDefault')"
                                      " ('Component = cmdCancel' 'Status = stsDefault')"
                                      " ('Component = pnlBaseCanvas' 'Status = stsDefault'))"));

} // namespace

// Members are initialised in the order the header declares them, so pnlBaseButtons must stay ahead
// of the buttons that take it as parent.
TfrmBase508Dialog::TfrmBase508Dialog(TComponent* AOwner, QWidget* Parent)
    : TfrmBase508Form(AOwner, Parent),
      pnlBaseButtons(NewPanel("pnlBaseButtons", this)),
      cmdOK(NewButton("cmdOK", QStringLiteral("&OK"), pnlBaseButtons)),
      cmdCancel(NewButton("cmdCancel", QStringLiteral("&Cancel"), pnlBaseButtons)),
      pnlBaseCanvas(NewPanel("pnlBaseCanvas", this)) {
    SetName(QStringLiteral("frmBase508Dialog"));
    pnlBaseButtons->resize(width(), ButtonBarHeight);
    SetAlign(pnlBaseButtons, TAlign::alBottom);
    // Right-aligned controls line up from the right edge in the order they are aligned.
    SetAlign(cmdCancel, TAlign::alRight);
    SetAlign(cmdOK, TAlign::alRight);
    SetAlign(pnlBaseCanvas, TAlign::alClient);
    connect(cmdOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TfrmBase508Dialog::AfterConstruction() {
    TfrmBase508Form::AfterConstruction();
    // The descendants' controls were made after the buttons; the buttons go after them.
    QWidget* last = nullptr;
    // The chain is a ring that comes back to the form. With OK, Cancel, Name, Date in it, last
    // ends as Date, and the order becomes Name, Date, OK, Cancel.
    bool afterButtons = false;
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        if (w == cmdCancel)
            afterButtons = true;
        else if (w != cmdOK && w->focusPolicy() != Qt::NoFocus && afterButtons)
            last = w;
    }
    if (last) {
        setTabOrder(last, cmdOK);
        setTabOrder(cmdOK, cmdCancel);
    }
}

void TfrmBase508Dialog::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    // The base goes first and may set Key to 0, so Esc is tested on what it left.
    TfrmBase508Form::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        SetModalResult(mrCancel);
        Key = 0;
    }
}
