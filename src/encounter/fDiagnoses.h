#pragma once

#include "fJOVBaseMain.h"

#include <QString>
#include <QStyle>
#include <functional>

class QPainter;
class QPushButton;
class QRect;
class TJOVDiag;
class TQLCheckBox;

// What the diagnoses page asks of the code search.
struct TLexiconRequest {
    int LexApp = 0;
    bool Extend = false;
    bool UseDefaultText = false;
    QString Message;
    QString DefaultText;
};
// The chosen line, "" when none was chosen.
using TLexiconPicker = std::function<QString(const TLexiconRequest& Request)>;
// The code search dialog.
QString PickFromCodeSearch(const TLexiconRequest& Request);

// The "&Diagnoses" page: the list page of "POV" items that keeps one primary diagnosis, marks
// diagnoses for the problem list, refuses duplicates, and has a problem with an inactive or
// unspecific code recoded through the code search and revised on the server.
class TfrmDiagnoses : public TfrmJOVBaseMain {
    Q_OBJECT
public:
    explicit TfrmDiagnoses(TComponent* AOwner, QWidget* Parent = nullptr,
                           TLexiconPicker Picker = &PickFromCodeSearch);

    TQLCheckBox* const ckbDiagProb;
    QPushButton* const cmdDiagPrimary;

    void SetLexiconPicker(TLexiconPicker Picker) { FPickLexicon = std::move(Picker); }

    void lbxSectionClickCheck(int Index) override;
    void btnOtherClick() override;
    void btnRemoveClick() override;
    void btnOKClick() override;
    void RefreshDetailControls() override;
    void SetFontSize(int NewFontSize) override;
    void CleanUp() override;

    void cmdDiagPrimaryClick();
    // Sections of the patient's own diagnoses in bold.
    void lbSectionDrawItem(QPainter* Painter, int Index, const QRect& Rect, QStyle::State State) const;
    void ckbDiagProbClicked();
    // The grid's diagnoses as the encounter form's diagnoses list.
    void GetEncounterDiagnoses();

protected:
    void PrepareNewItemText(QString& Text) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    // The line's special cases before the list page's own handling: False when the line ends
    // unchecked and nothing more happens.
    bool CheckedLineAccepted(int Index);
    bool RecodeICD(int Index, bool InactiveICD);
    bool RecodeSnomed(int Index, const QString& Message);
    bool RecodeBoth(int Index);
    bool RefusedLine(int Index);
    // Revises the problem of the line and the form's copy of it: False, with the server's text
    // shown, when the server refused; the line is left to the caller.
    bool Revise(int Index, const QString& ICDLine, const QString& SCTLine);
    void UncheckLine(int Index);
    void PutCheckedLine(int Index, const QString& Line);
    // A SNOMED CT concept for a diagnosis marked for the problem list: False when none was chosen.
    bool RequestSnomedCode(TJOVDiag& Item);
    void EnsurePrimaryDiagnosis();
    bool IsICD10Encounter() const;
    TJOVDiag* GridDiagnosis(int Row) const;
    QString Pick(int LexApp, bool Extend, bool UseDefaultText, const QString& Message,
                 const QString& DefaultText = QString()) const;

    TLexiconPicker FPickLexicon;
};

// The page while the editor's pages exist.
extern TfrmDiagnoses* frmDiagnoses;
