#pragma once
#include "controls/fBase508Form.h"

#include <QString>
#include <functional>
#include <memory>

class QGroupBox;
class QWidget;
class TKeyClickRadioGroup;
class TQLDateRangeDlg;
class TQLComboBox;

// The list sources of the selection page: which kind of list the patient list shows, and for
// the kinds that need one, which ward, team, provider, clinic (with its appointment range) or
// care team.
class TfrmPtSelOptns : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmPtSelOptns(TComponent* AOwner, QWidget* Parent = nullptr);
    ~TfrmPtSelOptns() override;

    QString LastTopList() const { return FLastTopList; }
    void SetLastTopList(const QString& Value) { FLastTopList = Value; }
    int SrcType() const { return FSrcType; }
    void SetSrcType(int Value) { FSrcType = Value; }
    std::function<void()> SetCaptionTopProc;
    std::function<void(qint64 IEN)> SetPtListTopProc;

    // The radio group's click: the mode of the chosen source.
    void rgPtListClick();
    void radHideSrcClick();
    void radShowSrcClick();
    void radLongSrcClick();
    // The clinic's appointment ranges, with the user's own range chosen.
    void SetAppointmentRangeDefault();

    TKeyClickRadioGroup* const rgPtList;
    QGroupBox* const gbList;
    TQLComboBox* const cboList;
    QWidget* const pnlDateRange;
    QGroupBox* const gbDateRange;
    TQLComboBox* const cboDateRange;
    const std::unique_ptr<TQLDateRangeDlg> calApptRng;

private:
    void ListEntryChosen();
    void DateRangeChosen();
    // The "Date Range..." entry: the user's own range, or none when he cancels.
    void AskDateRange();
    void SetSourceType();
    void SetPtListTop(qint64 IEN);

    QString FLastTopList;
    int FLastDateIndex = -1;
    int FSrcType = 0;
};

// The module's start: the panel is no dialog to the screen reader.
void InitPtSelOptnsModule();
