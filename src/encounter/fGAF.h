#pragma once

#include "fJOVBaseGrid.h"

#include "common/TabulonDates.h"

#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class TQLComboBox;
class TQLDateBox;

// The rows of the past scores from the reply lines of the GAF scores: score^date^determined
// by^comment. None when the reply holds no scores.
QStringList PastGAFScoreRows(const QStringList& Reply);

// The "&GAF" page: the patient's most recent scores and one new score with the date it was
// determined and the person who determined it.
class TfrmGAF : public TfrmJOVBaseGrid {
    Q_OBJECT
public:
    explicit TfrmGAF(TComponent* AOwner, QWidget* Parent = nullptr);

    QLabel* const lblGAF;
    QLabel* const lblEntry;
    QWidget* const gpMain;
    QLabel* const lblScore;
    QLineEdit* const edtScore;
    // The score's up-down: its position is the score.
    QScrollBar* const udScore;
    QLabel* const lblDate;
    TQLDateBox* const dteGAF;
    QLabel* const lblDeterminedBy;
    TQLComboBox* const cboGAFProvider;
    QPushButton* const btnURL;

    int Score() const;
    // True when a score is entered and its date or person had to be corrected; the corrections
    // are made, and with ShowMessages the user is told.
    bool CheckEntry(bool ShowMessages);
    // The entry for saving; all three are 0 when it is not a valid score.
    void GetGAFScore(int& Score, TTBDateTime& Date, qint64& Staff);

    void AllowTabChange(bool& AllowChange) override;
    void DisplayPage() override;
    void CleanUp() override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Init();
    void LoadPastScores();
    void edtScoreChange();
    void cboGAFProviderExit();
    qint64 ChosenPerson() const;

    bool FLoaded = false;
    bool FChanging = false;
    bool FChecking = false;
    QString FURL;
};

extern TfrmGAF* frmGAF;
