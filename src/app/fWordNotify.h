#pragma once

#include "controls/fBase508Form.h"

class QLabel;

// Tells the user to wait while the dictionaries load.
class TfrmWordNotify : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmWordNotify(TComponent* AOwner);

    QLabel* const pnlNotify;
};
