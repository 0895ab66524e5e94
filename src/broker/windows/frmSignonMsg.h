#pragma once

#include "SignonForm.h"

class QLabel;

// "System Use Notification": the server's introductory text after a token sign-on, with the line
// that tells how the user is connected.
class TfrmSignonMsg : public TSignonForm {
public:
    TfrmSignonMsg(TCalvane& Broker, const QString& ConnectionLine, QWidget* Parent = nullptr);

    // The caret at the start of the text, scrolled there, and the focus in it.
    void ShowTextFromStart();

    QLabel* lblConnection;
};
