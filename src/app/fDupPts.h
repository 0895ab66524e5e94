#pragma once
#include "controls/fBase508Form.h"

#include <QString>

class QLabel;
class QPushButton;
class TCaptionListView;
class TStringList;

// "Similar Patients": the patients the server finds alike with the one picked, for the user to
// say which one he means.
class TfrmDupPts : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmDupPts(TComponent* AOwner, QWidget* Parent = nullptr);

    // Rows DFN^NAME^date of birth^SSN.
    void SetPatients(const TStringList& List);
    bool OKPressed() const { return FOKPressed; }
    const QString& DFN() const { return FDFN; }

    QLabel* const lblSelDupPts;
    TCaptionListView* const lboSelPt;
    QPushButton* const btnOK;
    QPushButton* const btnCancel;

private:
    void OKClick();

    QString FDFN;
    bool FOKPressed = false;
};
