#pragma once

#include "common/TabulonDates.h"
#include "controls/fBase508Dialog.h"

#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TQLComboBox;
class TQLListBox;

// What the additional-signers dialog hands back. Signers: lines "IEN^NAME^..." to add and
// "IEN^NAME^REMOVE" to remove, in the order they are to be sent.
struct TSignerResult {
    bool Changed = false;
    QStringList Signers;
    qint64 Cosigner = 0;
};

// "Identify Additional Signers": additional signers and, where the mode allows, the expected
// cosigner of a note. Modes: 1 additional signers only, 2 cosigner only, 3 both.
class TfrmAddlSigners : public TfrmBase508Dialog {
    Q_OBJECT
public:
    explicit TfrmAddlSigners(TComponent* AOwner, QWidget* Parent = nullptr);

    // Exclusions: the note's current signer lines, role in piece 3 ("Author", "Expected
    // Cosigner", or an additional signer's).
    void Open(qint64 NoteIEN, int SigAction, TTBDateTime RefDate, int TabID, const QStringList& Exclusions);
    TSignerResult Result() const;

    QLineEdit* const txtAuthor;
    TQLComboBox* const cboCosigner;
    QLabel* const lblCosigner;
    QWidget* const pnlAdditional;
    TQLComboBox* const cboSrcList;
    QLabel* const lblSource;
    TQLListBox* const DstList;
    QLabel* const DstLabel;
    QPushButton* const btnAddSigners;
    QPushButton* const btnRemoveSigners;
    QPushButton* const btnRemoveAllSigners;

    void AddSignerClick();
    void RemoveSignersClick();
    void RemoveAllSignersClick();
    // The cosigner just chosen in cboCosigner.
    void CosignerChange();
    void OKClick();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool ValidateCosigner();
    bool AcceptsInactive(qint64 Person);
    bool InDstList(qint64 Person) const;
    bool IsExcluded(qint64 Person) const;
    void SrcListChange();
    void DstListChange();
    void RemoveSelected();

    QStringList FSigners;
    qint64 FCosigner = 0;
    QStringList FExclusions;
    int FSigAction = 0;
    bool FChanged = false;
    qint64 FNoteIEN = 0;
    TTBDateTime FRefDate = 0;
    QString FToday;
    int FTabID = 0;
};

// Result is filled whatever the answer; the modal result, OK or Cancel.
int ShowAdditionalSigners(int FontSize, qint64 NoteIEN, int SigAction, TTBDateTime RefDate, int TabID,
                          TSignerResult& Result, const QStringList& Exclusions);
