/*
 * Shows a small notice, with no buttons or handlers of its own, asking the user to wait while Word
 * loads.
 */
#include "fWordNotify.h"

#include "access/FormClassRegistry.h"
#include "platform/AlignLayout.h"

#include <QLabel>

namespace {

const TFormClassRegistration WordNotifyClass(QStringLiteral("TfrmWordNotify"), QString());

constexpr int FormWidth = 320;
constexpr int FormHeight = 80;

QLabel* NewNotifyPanel(QWidget* Parent) {
    auto* panel = new QLabel(QStringLiteral("Loading Word Application. Please wait..."), Parent);
    panel->setObjectName(QStringLiteral("pnlNotify"));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::Panel);
    return panel;
}

} // namespace

// The panel gets the form as its parent, so Qt deletes it with the form.
TfrmWordNotify::TfrmWordNotify(TComponent* AOwner) : TfrmBase508Form(AOwner), pnlNotify(NewNotifyPanel(this)) {
    SetName(QStringLiteral("frmWordNotify"));
    setWindowTitle(QStringLiteral("Word Spell/Grammar Check"));
    resize(FormWidth, FormHeight);
    // Lets the panel follow the form's size.
    SetAlign(pnlNotify, TAlign::alClient);
}
