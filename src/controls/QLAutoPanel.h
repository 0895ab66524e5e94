#pragma once

#include "SizeRatio.h"

#include "platform/Component.h"

#include <QFrame>
#include <QList>
#include <QPointer>

// A panel whose controls keep their proportions when it is resized. Their bounds are taken, as
// fractions of the panel, once the form that owns the panel is loaded (its designed layout);
// labels only move. Form scaling leaves its controls to it.
class TQLAutoPanel : public QFrame, public TComponent {
public:
    explicit TQLAutoPanel(TComponent* AOwner, QWidget* Parent = nullptr);

    void Loaded() override;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    // The panel's controls and, right after each group box, the controls inside it.
    QList<QWidget*> WalkControls() const;

    struct TSized {
        QPointer<QWidget> Control;
        TSizeRatio Ratio;
    };
    QList<TSized> FSizes;
};
