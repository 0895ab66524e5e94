#pragma once

#include "common/TabulonDates.h"
#include "controls/fBase508Form.h"

#include <QString>
#include <exception>

class QLabel;
class QLineEdit;
class QPushButton;
class TLexTreeNode;
class TTreeGridFrame;

// The code search: a term is looked up in the server's lexicon for a diagnosis (12), a
// procedure (13) or a SNOMED CT concept (14), no more than 5000 matches are shown as a tree whose
// terms with sub-terms are fetched when opened, and the chosen node is returned as one '^' line.
class TfrmJOVLex : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmJOVLex(TComponent* AOwner, QWidget* Parent = nullptr);

    QWidget* const pnlSearch;
    QLabel* const lblSearch;
    QLineEdit* const txtSearch;
    QPushButton* const cmdSearch;
    QWidget* const pnlList;
    QLabel* const lblSelect;
    TTreeGridFrame* const tgfLex;
    QWidget* const pnlStatus;
    QLabel* const lblStatus;
    QWidget* const pnlButtons;
    QPushButton* const cmdExtendedSearch;
    QPushButton* const cmdOK;
    QPushButton* const cmdCancel;

    // The application sets the caption and the search label.
    void SetApplication(int LexApp);
    // The codes must be valid on Date; it decides the ICD version.
    void SetDate(TTBDateTime Date);
    void SetMessage(const QString& Message) { FMessage = Message; }
    void SetExtend(bool Value) { FExtend = Value; }
    // The bounds of the last search of the run, when there was one; the dialog is centred
    // otherwise.
    void RestoreBounds();
    QString Code() const { return FCode; }
    // The failure that ended the dialog, null when none did.
    std::exception_ptr Failure() const { return FFailure; }
    // Ends the dialog; its caller rethrows the failure.
    void Fail(std::exception_ptr E);

    void cmdSearchClick();
    void cmdExtendedSearchClick();
    void cmdOKClick();
    void cmdCancelClick();

    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void DoSearch();
    void FillTree(const QStringList& Lines);
    void tgfLextvExpanding(TLexTreeNode* Node);
    void tgfLexChange();
    void UpdateOKForSelection();
    void txtSearchChange();
    void MakeDefault(QPushButton* Button);
    void HideExtendButton();
    void CentreOnMonitor(int Width);
    void WidenForNodes();

    int FLexApp = 0;
    bool FSuppressCodes = false;
    QString FCode;
    TTBDateTime FDate = 0;
    QString FICDVersion;
    bool FI10Active = false;
    bool FExtend = false;
    QString FMessage;
    bool FSingleCodeSys = true;
    QString FCodeSys;
    // The target row as the dialog shows it when not searching the ICD code set itself.
    bool FShowTarget = true;
    bool FBoundsRestored = false;
    std::exception_ptr FFailure;
};

// Runs the code search for lexicon application LexApp (12 diagnosis, 13 procedure, 14 SNOMED CT)
// and puts the chosen line into Code, "" when nothing is chosen. Extend searches the ICD code set
// itself (always for diagnoses); with UseDefaultText the search starts from the term part of
// DefaultText; Message stands above the search label; Date 0 means the encounter's date. A
// server error ends the search and passes on to the caller.
void PickLexiconCode(QString& Code, int LexApp, bool Extend = false, bool UseDefaultText = false,
                     const QString& Message = QString(), const QString& DefaultText = QString(), TTBDateTime Date = 0);
// The list pages' other-item search: the chosen line, "" when none.
QString PickLexiconCode(int LexApp);

// The dialog's bounds kept for the run, and put back on the next one when there are any.
void RememberLexFormBounds(const QWidget& Form);
// True when bounds were kept.
bool RestoreLexFormBounds(QWidget& Form);
