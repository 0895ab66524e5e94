/*
 * Gives encounter pages their common frame: a form laid into the editor's panel with a button bar
 * along its bottom, display counting and focus handling. Embed places the form and then moves the
 * bar to the end of the tab order, so the page's own controls have to exist by then. The buttons
 * don't close the page itself: they set flags on the shared frmEncounterFrame and close that, and
 * do nothing while it is null. Once a page has had its close event, FClosing stays set, and
 * derived pages test it to ignore late events.
 */
#include "fJOVBase.h"

#include "fEncounterFrame.h"

#include "access/FormClassRegistry.h"
#include "common/ProgramSettings.h"
#include "controls/QLComboBox.h"
#include "controls/uQV_Utils.h"
#include "platform/AlignLayout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QStringList>

namespace {

const TFormClassRegistration JOVBaseClass(QStringLiteral("TfrmJOVBase"),
                                          QStringLiteral("(('Component = pnlBottomBar' 'Status = stsDefault')"
                                                         " ('Component = btnOK' 'Status = stsDefault')"
                                                         " ('Component = btnCancel' 'Status = stsDefault')"
                                                         " ('Component = frmJOVBase' 'Status = stsDefault'))"));

constexpr int kMoreStops = 20;
constexpr int kStopStep = 32;

} // namespace

// With Tabs {10, 20, 0} and Count 2 the text is "10,20,52,84" and so on up to 660. Count 0 counts
// on from 0 and gives 32 to 640; a Count above 3 is held to the array's size.
QString SectionTabPositionsText(const std::array<int, 3>& Tabs, int Count) {
    QStringList stops;
    int last = 0;
    for (int i = 0; i < Count && i < int(Tabs.size()); ++i) {
        last = Tabs[size_t(i)];
        stops << QString::number(last);
    }
    const int step = last < 0 ? -kStopStep : kStopStep;
    for (int i = 0; i < kMoreStops; ++i) {
        last += step;
        stops << QString::number(last);
    }
    return stops.join(u',');
}

TfrmJOVBase::TfrmJOVBase(TComponent* AOwner, QWidget* Parent)
    : TfrmBase508Form(AOwner, Parent),
      pnlBottomBar(NewPanel("pnlBottomBar", this)),
      btnOK(NewButton("btnOK", QStringLiteral("&OK"), pnlBottomBar)),
      btnCancel(NewButton("btnCancel", QStringLiteral("&Cancel"), pnlBottomBar)) {
    SetName(QStringLiteral("frmJOVBase"));
    setWindowTitle(QStringLiteral("Basic Page"));
    pnlBottomBar->resize(width(), ButtonBarHeight);
    SetAlign(pnlBottomBar, TAlign::alBottom);
    // Right-aligned controls line up from the right edge in the order they are aligned.
    SetAlign(btnCancel, TAlign::alRight);
    SetAlign(btnOK, TAlign::alRight);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

// Takes the top-level window above AParent, which must not be null. The result is null if that
// window isn't a TComponent.
TComponent* TfrmJOVBase::LinkedOwner(QWidget* AParent) {
    return dynamic_cast<TComponent*>(AParent->window());
}

void TfrmJOVBase::Loaded() {
    TfrmBase508Form::Loaded();
    setVisible(false);
    // With the plain Qt::Widget flag the form becomes an ordinary child inside its parent instead
    // of a window with its own frame.
    setWindowFlags(Qt::Widget);
    move(0, 0);
}

void TfrmJOVBase::Embed(QWidget* AParent) {
    EmbedFormInPanel(this, AParent, TAlign::alClient);
    PutButtonBarLastInTabOrder();
}

// The OK/Cancel bar is made before a page's own controls, so Tab from the tab strip would land
// on OK and a second Tab on Cancel: the bar comes after the page's last control instead.
void TfrmJOVBase::PutButtonBarLastInTabOrder() {
    QWidget* last = nullptr;
    // The focus chain is a ring, so the walk ends on coming back to the page or on leaving its
    // descendants. The last tab stop outside the bar wins.
    for (QWidget* w = nextInFocusChain(); w != this && isAncestorOf(w); w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && !pnlBottomBar->isAncestorOf(w))
            last = w;
    if (!last)
        return;
    setTabOrder(last, btnOK);
    setTabOrder(btnOK, btnCancel);
}

void TfrmJOVBase::SetFontSize(int NewFontSize) {
    QFont f = font();
    f.setPointSize(NewFontSize);
    setFont(f);
    const int barHeight = StandardLineHeight() + 24;
    pnlBottomBar->setMinimumHeight(barHeight);
    pnlBottomBar->resize(pnlBottomBar->width(), barHeight);
    SetAlign(pnlBottomBar, TAlign::alBottom);
    FitControlToText(btnOK, 16);
    FitControlToText(btnCancel, 16);
}

void TfrmJOVBase::btnOKClick() {
    if (frmEncounterFrame) {
        frmEncounterFrame->SetAbort(false);
        frmEncounterFrame->close();
    }
}

void TfrmJOVBase::btnCancelClick() {
    if (frmEncounterFrame) {
        frmEncounterFrame->SetAbort(false);
        // Both flags are set before close(), because close() delivers the close event before it
        // returns.
        frmEncounterFrame->SetCancel(true);
        frmEncounterFrame->close();
    }
}

void TfrmJOVBase::DisplayPage() {
    raise();
    const int source = frmEncounterFrame ? frmEncounterFrame->ChangeSource() : 0;
    // A first display with source 0 counts as context 1; later ones take the source as it is, so
    // sources 0, 0, 5 give 1, 0, 5. The test needs the count from before the increment.
    if (FDisplayCount == 0 && source == 0)
        FCallingContext = 1;
    else
        FCallingContext = source;
    ++FDisplayCount;
    ++FPatientCount;
}

void TfrmJOVBase::FocusFirstControl() {
    QWidget* first = nextInFocusChain();
    // Coming back to the page itself means that no control on it is an enabled, visible tab stop;
    // the focus then stays where it is.
    while (first != this && !(first->isEnabled() && first->isVisibleTo(this) && (first->focusPolicy() & Qt::TabFocus)))
        first = first->nextInFocusChain();
    if (first != this && !first->hasFocus())
        FocusSafely(first);
}

QString TfrmJOVBase::SectionTabPositions() const {
    return SectionTabPositionsText(FSectionTabs, FSectionTabCount);
}

QWidget* TfrmJOVBase::ActiveEditorControl() {
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !frmEncounterFrame || !frmEncounterFrame->isAncestorOf(focused))
        return nullptr;
    for (QWidget* w = focused; w && w != frmEncounterFrame; w = w->parentWidget())
        if (auto* combo = qobject_cast<TQLComboBox*>(w))
            return combo;
    return focused;
}

void TfrmJOVBase::closeEvent(QCloseEvent* Event) {
    TfrmBase508Form::closeEvent(Event);
    FClosing = true;
}
