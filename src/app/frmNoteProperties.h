#pragma once
#include "PRFActions.h"

#include "controls/fBase508Form.h"
#include "data/uPEK.h"
#include "platform/StringList.h"

#include <QString>

class QLabel;
class QPushButton;
class QWidget;
class TCaptionListView;
class TQLComboBox;
class TQLDateBox;

// "Progress Note Properties": the header every note of the group will carry (title, date, author,
// cosigner when the title needs one) and what the note is linked to when its title asks for it.
class TfrmNoteProperties : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmNoteProperties(TComponent* AOwner, QWidget* Parent = nullptr);

    // Opening: the dialog takes the note and sets itself up from it.
    void Open(const TEditNoteRec& Note, int CallingTab);
    // After OK: the choices written into the note.
    void WriteBack(TEditNoteRec& Note) const;

    TQLComboBox* const cboNewTitle;
    TQLDateBox* const calNote;
    TQLComboBox* const cboAuthor;
    QLabel* const lblCosigner;
    TQLComboBox* const cboCosigner;
    QPushButton* const cmdOK;
    QPushButton* const cmdCancel;
    QWidget* const pnlConsults;
    QLabel* const lblConsult1;
    QLabel* const lblConsult2;
    QPushButton* const btnShowList;
    QPushButton* const btnDetails;
    TCaptionListView* const lstRequests;
    QWidget* const pnlSurgery;
    TCaptionListView* const lstSurgery;
    QWidget* const pnlPRF;
    QLabel* const lblPRF;
    TCaptionListView* const lvPRF;

    // The title handling on leaving the title list or a click in it.
    void TitleExit();
    void OKClick();

protected:
    // With a screen reader, the three lists speak their selected rows.
    void AfterConstruction() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CosignerRule(bool WithDefault);
    void ShowConsultsPanel(bool Show);
    void ShowSurgeryPanel(bool Show);
    void ShowPRFPanel(bool Show);
    void ToggleConsultFilter();
    void ShowConsultDetails();
    void CosignerExit();
    void FitHeight();
    qint64 SelectedTitle() const;

    bool FIsNewNote = false;
    qint64 FCosignIEN = 0;
    QString FCosignName;
    int FDocType = 0;
    qint64 FLastTitle = 0;
    int FCallingTab = 0;
    QString FToday;
    TPRFActions FPRFActions;
    bool FStarting = false;
    TStringList FConsultRequests;
    bool FConsultsLoaded = false;
    bool FUnresolvedOnly = true;
};

// True when the user confirmed: Note then carries the choices; on Cancel it is unchanged.
bool ShowNoteProperties(TEditNoteRec& Note, int CallingTab);
