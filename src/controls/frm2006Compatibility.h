#pragma once

#include "AccessibleTexts.h"

#include "platform/Form.h"

#include <QDialog>

class TKW508AccessibilityManagerBase;

// The base of the two date dialogs: a plain modal window of the class library, centred on the
// screen, that the screen reader is not told is a dialog (the base form module marks the class).
class Tfrm2006Compatibility : public QDialog, public TComponent {
    Q_OBJECT
public:
    explicit Tfrm2006Compatibility(QWidget* Parent = nullptr);

    TKW508AccessibilityManagerBase* const amgrMain;

    // mrOk when closed with OK, else mrCancel.
    TModalResult ShowModal();

protected:
    // The end of a dialog's construction: its accessibility manager describes the controls, and
    // the texts are their spoken captions, for the screen reader and for Qt alike.
    void ApplyAccessTexts(const TAccessibleTexts& Texts);
};
