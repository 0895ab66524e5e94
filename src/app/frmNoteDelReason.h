#pragma once

#include "controls/fBase508Dialog.h"

#include <QString>

class QRadioButton;

// "Reason for Deletion": why a note the server wants justified is deleted.
class TfrmNoteDelReason : public TfrmBase508Dialog {
    Q_OBJECT
public:
    explicit TfrmNoteDelReason(TComponent* AOwner, QWidget* Parent = nullptr);

    QRadioButton* const radPrivacy;
    QRadioButton* const radAdmin;

    // Closes only with a reason chosen.
    void OKClick();
    // "P", "A", or "" with none chosen.
    QString Reason() const;
};

// Reason is "" when the server needs no justification; otherwise "CANCEL" unless the user
// confirms, then "P" (Privacy Act) or "A" (Administrative Action).
void AskDeleteReason(qint64 DocIEN, QString& Reason);
