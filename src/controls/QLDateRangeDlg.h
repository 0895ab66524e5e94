#pragma once

#include "common/TabulonDates.h"

#include <QString>

class QWidget;

// Asks for a start and a stop date (or date/time) in a small window. The ends are given as
// texts (T-30, T) or as Tabulon dates and come back as texts, Tabulon dates and T-forms.
class TQLDateRangeDlg {
public:
    // True when closed with OK; the results are then those of the two boxes.
    bool Execute(QWidget* Parent = nullptr);

    QString TextOfStart() const { return FTextOfStart; }
    // Sets TBDateStart to 0.
    void SetTextOfStart(const QString& Value);
    QString TextOfStop() const { return FTextOfStop; }
    void SetTextOfStop(const QString& Value);
    TTBDateTime TBDateStart() const { return FTBDateStart; }
    // Sets TextOfStart to the value in Format (empty for 0).
    void SetTBDateStart(TTBDateTime Value);
    TTBDateTime TBDateStop() const { return FTBDateStop; }
    void SetTBDateStop(TTBDateTime Value);
    QString RelativeStart() const { return FRelativeStart; }
    QString RelativeStop() const { return FRelativeStop; }

    bool DateOnly() const { return FDateOnly; }
    // True drops the time of both ends given as Tabulon dates; ends given as texts stay.
    void SetDateOnly(bool Value);
    bool RequireTime() const { return FRequireTime; }
    void SetRequireTime(bool Value);
    QString Instruction() const { return FInstruction; }
    void SetInstruction(const QString& Value) { FInstruction = Value; }
    QString LabelStart() const { return FLabelStart; }
    void SetLabelStart(const QString& Value) { FLabelStart = Value; }
    QString LabelStop() const { return FLabelStop; }
    void SetLabelStop(const QString& Value) { FLabelStop = Value; }
    QString Format() const { return FFormat; }
    void SetFormat(const QString& Value) { FFormat = Value; }

private:
    QString FTextOfStart;
    QString FTextOfStop;
    TTBDateTime FTBDateStart = 0;
    TTBDateTime FTBDateStop = 0;
    QString FRelativeStart;
    QString FRelativeStop;
    bool FDateOnly = false;
    bool FRequireTime = false;
    QString FInstruction = QStringLiteral("Enter a date range -");
    QString FLabelStart = QStringLiteral("Begin Date");
    QString FLabelStop = QStringLiteral("End Date");
    QString FFormat = QStringLiteral("mmm d,yy@hh:nn");
};
