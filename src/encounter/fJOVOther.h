#pragma once

#include "controls/fBase508Dialog.h"

#include <QString>

class TQLComboBox;

// The items of one kind the location's encounter form does not list: every immunization, skin
// test, education topic or exam, less those the location excludes.
class TfrmJOVOther : public TfrmBase508Dialog {
    Q_OBJECT
public:
    explicit TfrmJOVOther(TComponent* AOwner, QWidget* Parent = nullptr);

    TQLComboBox* const cboOther;

    // The items of the kind of Tag (20, 21, 22, 24) at Location.
    void LoadItems(int Tag, qint64 Location);
    QString Code() const { return FCode; }

private:
    void cboOtherChange();
    void Choose();

    int fOtherApp = 0;
    QString FCode;
};

// The chosen item line (code and narrative in pieces 1 and 2), empty when cancelled.
void PickOtherJOVItem(QString& Code, int Tag);
