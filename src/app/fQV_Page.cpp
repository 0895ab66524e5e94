/*
 * Gives pages their common life inside the main window: stripped of window decoration on loading,
 * sized to their parent, and counted at each display. DisplayPage advances the two counters that
 * InitPage and InitPatient read, and ClearPtData resets one of them. A page that accepts its close
 * is freed later, through the event queue.
 */
#include "fQV_Page.h"

#include "access/FormClassRegistry.h"
#include "access/KW508AccessibilityRouter.h"
#include "data/uCore.h"

#include <QCloseEvent>

namespace {

const TFormClassRegistration PageClass(QStringLiteral("TfrmPage"),
                                       QStringLiteral("(('Component = frmPage' 'Status = stsDefault'))"));

bool MayTakeFocus(const QWidget* Control) {
    return Control->isVisible() && Control->isEnabled() && (Control->focusPolicy() & Qt::TabFocus);
}

} // namespace

TfrmPage::TfrmPage(TComponent* AOwner, QWidget* Parent) : TfrmBase508Form(AOwner, Parent) {
    SetName(QStringLiteral("frmPage"));
    setWindowTitle(QStringLiteral("Basic Page"));
}

void TfrmPage::Loaded() {
    TfrmBase508Form::Loaded();
    // A page lives inside the main window: no border or title of its own, hidden until shown.
    setVisible(false);
    setWindowFlags(windowFlags() & ~Qt::WindowType_Mask);
    setGeometry(0, 0, width(), height());
}

void TfrmPage::DisplayPage() {
    raise();
    // focusWidget() remembers the child that last had focus here, so a return to the page puts the
    // user back on it.
    if (QWidget* active = focusWidget(); active && MayTakeFocus(active))
        active->setFocus();
    // Read before the counters move; after the increment the test could not succeed.
    const bool firstForPatient = FPatientCount == 0;
    ++FDisplayCount;
    ++FPatientCount;
    if (FCallingContext == 0 && firstForPatient)
        FCallingContext = 1;
}

void TfrmPage::SetFontSize(int NewFontSize) {
    TfrmBase508Form::SetFontSize(NewFontSize);
    if (QWidget* parent = parentWidget()) {
        resize(parent->contentsRect().size());
        if (OnResize)
            OnResize(this);
    }
}

void TfrmPage::FocusFirstControl() {
    const QWidget* main = MainForm();
    if (!main || !main->isEnabled() || !main->isVisible() || InactivityTimedOut)
        return;
    QWidget* first = nextInFocusChain();
    // The focus chain is a ring that also runs through widgets outside the page, hence the
    // ancestor test and the two stops: at the page itself and back at the first widget.
    for (QWidget* w = first; w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && MayTakeFocus(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
        if (w->nextInFocusChain() == first)
            break;
    }
}

void TfrmPage::closeEvent(QCloseEvent* Event) {
    TfrmBase508Form::closeEvent(Event);
    // Freed once the close has returned, as the owner frees it.
    if (Event->isAccepted())
        QMetaObject::invokeMethod(this, [this] { Free(); }, Qt::QueuedConnection);
}

void InitPageModule() {
    MarkFormClassNotDialog(QStringLiteral("TfrmPage"));
}
