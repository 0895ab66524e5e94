#pragma once

#include "AccessibleTexts.h"
#include "QLDateBox.h"
#include "frm2006Compatibility.h"

#include <QLabel>
#include <QPushButton>

// The window of the date range dialog: a start and a stop date box. OK checks the start, then
// the stop, and stays open on the first that is wrong; the order of the two is not checked.
class TQLfrmDateRange : public Tfrm2006Compatibility {
    Q_OBJECT
public:
    static const TAccessibleTexts AccessibleTexts;

    explicit TQLfrmDateRange(QWidget* Parent = nullptr);

    QLabel* lblInstruct;
    QLabel* lblStart;
    QLabel* lblStop;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    TQLDateBox* FCalStart;
    TQLDateBox* FCalStop;

private:
    void OKClick();
};
