#pragma once

#include "fBase508Form.h"

class QFrame;
class QLabel;

// The "Please wait" popup: a borderless window on top of the others with the message below its
// title. There is one at most.
class TfrmQV_Wait : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmQV_Wait(TComponent* AOwner);

    QFrame* const pnlCanvas;
    QLabel* const pnlWait;
    QLabel* const lblMessage;
};

// Shows the popup with Msg, or shows Msg in the one shown, in the main window's font, and lets
// it paint before the caller's long work starts. The first call's owner frees it, when it is not
// hidden before; none means no owner. Nothing is shown while a screen reader is served, which
// reads the caller's own messages instead.
void ShowWaitPopup(const QString& Msg, TComponent* AOwner);
// Hides and frees the popup; nothing when there is none.
void HideWaitPopup();
// The popup shown, none when there is none: also once its owner has freed it.
TfrmQV_Wait* WaitPopup();
