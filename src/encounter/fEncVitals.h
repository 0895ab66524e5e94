#pragma once

#include "fJOVBase.h"
#include "uVitals.h"

#include "platform/StringList.h"

#include <QString>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class TQLDateBox;

// The "Vit&als" page: the patient's last measurements and the new ones with their date. Each
// entry is checked with the server once the focus has left it; the editor's close check checks
// them all again, and its save step sends them.
class TfrmEncVitals : public TfrmJOVBase {
    Q_OBJECT
public:
    explicit TfrmEncVitals(TComponent* AOwner, QWidget* Parent = nullptr);

    QWidget* const gpVitals;
    QLabel* const lblVitPointer;
    TQLDateBox* const txtMeasDate;
    QLineEdit* const txtMeasTemp;
    QComboBox* const cboTemp;
    QLineEdit* const txtMeasPulse;
    QLineEdit* const txtMeasResp;
    QLineEdit* const txtMeasBP;
    QLineEdit* const txtMeasHt;
    QComboBox* const cboHeight;
    QLineEdit* const txtMeasWt;
    QComboBox* const cboWeight;
    QComboBox* const cboPain;

    // The "Last Measure" and "Date" labels of a vital's row.
    QLabel* LastMeasureLabel(TVitalType Type) const;
    QLabel* LastDateLabel(TVitalType Type) const;
    // The grid row lblVitPointer marks: 0 the date, 1 temperature ... 7 pain.
    int VitPointerRow() const { return FPointerRow; }

    // Something is entered: an edit's text or a pain score.
    bool HasData() const;
    // The close check: a missing date is asked for, then every entry is checked as on leaving
    // it. False keeps the editor open, the focus on the refused entry.
    bool OK2SaveVitals();
    // Builds the upload list of the save step; False when the date is in the future and the
    // user would rather lose the vitals.
    bool AssignVitals();
    const TStringList& VitalNew() const { return UvitalNew; }
    const TStringList& VitalOld() const { return uVitalOld; }

    void DisplayPage() override;
    void CleanUp() override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // One entry of the page and what it stands for.
    struct TEntry {
        QWidget* Control;
        int Tag;
        int Row;
    };
    void LoadPage();
    void ShowLastVitals();
    void SetVitPointer(QWidget* Control);
    const TEntry* EntryOf(const QObject* Control) const;
    // The edit a control belongs to: itself, or the edit of its unit combo.
    QLineEdit* EditOf(QWidget* Control) const;
    QComboBox* UnitComboOf(QLineEdit* Edit) const;
    // Checks the entry that lost the focus, once the focus has moved on.
    void EntryLeft(QWidget* Control);
    // True when the edit's value is refused; the box is shown and the edit gets the focus back.
    bool RefuseEntry(QLineEdit* Edit);
    void NormaliseHeight();
    void CompleteUnitText(QComboBox* Combo, const QString& Typed);
    TVitalEntries Entries() const;
    QString PainScore() const;

    bool FDataLoaded = false;
    bool FChangingFocus = false;
    bool FLoading = false;
    int FPointerRow = 0;
    TStringList UvitalNew;
    TStringList uVitalOld;
    QGridLayout* FGrid;
    std::vector<TEntry> FEntries;
    std::vector<QLabel*> FLastMeasure;
    std::vector<QLabel*> FLastDate;
};

extern TfrmEncVitals* frmEncVitals;
