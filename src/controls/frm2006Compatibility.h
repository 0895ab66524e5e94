#pragma once

#include "platform/Form.h"

#include <QDialog>

// The base of the two date dialogs: a plain modal window of the class library, centred on the
// screen, that the screen reader is not told is a dialog (the base form module marks the class).
class Tfrm2006Compatibility : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm2006Compatibility(QWidget* Parent = nullptr);

    // mrOk when closed with OK, else mrCancel.
    TModalResult ShowModal();
};
