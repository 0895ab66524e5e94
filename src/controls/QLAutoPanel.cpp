/*
 * Keeps controls in proportion to their panel. Loaded stores the ratios, and each resize works
 * from them without measuring again. Until Loaded has run the list is empty and a resize moves
 * nothing.
 */
#include "QLAutoPanel.h"

#include "platform/AlignLayout.h"

#include <QGroupBox>
#include <QLabel>
#include <QResizeEvent>

namespace {

void Walk(const QWidget* Parent, QList<QWidget*>& Controls) {
    for (QWidget* child : Parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        Controls.append(child);
        // Other containers are not entered; their contents get no ratio of their own.
        if (qobject_cast<QGroupBox*>(child))
            Walk(child, Controls);
    }
}

} // namespace

TQLAutoPanel::TQLAutoPanel(TComponent* AOwner, QWidget* Parent) : QFrame(Parent), TComponent(AOwner) {
    SetAcceptsControls(this, false);
}

void TQLAutoPanel::Loaded() {
    TComponent::Loaded();
    FSizes.clear();
    for (QWidget* control : WalkControls()) {
        TSizeRatio ratio;
        if (!RatioOf(control->geometry(), contentsRect().size(), ratio))
            break;
        FSizes.append({control, ratio});
    }
}

QList<QWidget*> TQLAutoPanel::WalkControls() const {
    QList<QWidget*> controls;
    Walk(this, controls);
    return controls;
}

void TQLAutoPanel::resizeEvent(QResizeEvent* Event) {
    QFrame::resizeEvent(Event);
    // Loaded measures against this same size, even for controls in a group box, whose geometry is
    // relative to the box.
    const QSize client = contentsRect().size();
    // The QPointer is null once its control is deleted.
    for (const TSized& sized : FSizes)
        if (sized.Control)
            sized.Control->setGeometry(BoundsAt(sized.Ratio, client, sized.Control->geometry(),
                                                qobject_cast<QLabel*>(sized.Control) != nullptr));
}
