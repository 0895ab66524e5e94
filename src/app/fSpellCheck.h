#pragma once

#include "controls/fBase508Form.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TTextCheckRun;

// Steps the user through what a check flags: each unknown word in its context with
// suggestions, or each sentence that does not link, to change or to ignore.
class TfrmSpellCheck : public TfrmBase508Form {
    Q_OBJECT
public:
    TfrmSpellCheck(TComponent* AOwner, TTextCheckRun& Run);

    QPlainTextEdit* const memContext;
    QLabel* const lblChange;
    QLineEdit* const edtChange;
    QLabel* const lblSuggestions;
    QListWidget* const lstSuggestions;
    QPushButton* const cmdChange;
    QPushButton* const cmdIgnore;
    QPushButton* const cmdIgnoreAll;
    QPushButton* const cmdCancel;

    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

private:
    // Shows the run's flagged item; at the end of the text the check is complete.
    void ShowFlagged();
    void GoOn();

    TTextCheckRun& FRun;
};

// Runs the check on a run that has its first flagged item: true when the user reached the end.
bool CheckTextInDialog(TTextCheckRun& Run);
