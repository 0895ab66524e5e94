#pragma once

#include "common/TabulonDates.h"
#include "platform/StringList.h"

#include <QString>
#include <QStringList>
#include <functional>

// The vital-sign tables, conversions and checks behind the vitals page, free of any display:
// the page shows what these decide. Every number here is read and written with "." whatever
// the user's locale, since each of them goes to or comes from the server.

enum class TVitalType {
    Unknown = 0,
    Temperature = 1,
    Pulse = 2,
    Respiration = 3,
    BloodPressure = 4,
    Height = 5,
    Weight = 6,
    Pain = 7,
    PulseOximetry = 8,
    CentralVenousPressure = 9,
    Circumference = 10,
};

// The name in messages ("Temperature"), the upload code ("TMP") and the code of the stored
// lines of the last vitals ("T"); the unknown type has neither code.
QString VitalName(TVitalType Type);
QString VitalUploadCode(TVitalType Type);
QString VitalReplyCode(TVitalType Type);
// By the reply code of a last-vitals line; Unknown for any other.
TVitalType VitalTypeOfReplyCode(const QString& Code);
// The type an entry control of the page stands for, by its Tag; Unknown for any other Tag.
TVitalType VitalTypeOfTag(int Tag);

// The lines of the pain combo: the score in piece 1, its words in piece 2.
QStringList PainScaleLines();

// What the page's entries hold when the vitals are saved.
struct TVitalEntries {
    QString BP;
    QString Pain; // the score: piece 1 of the chosen pain line
    QString WeightUnit, Weight;
    QString HeightUnit, Height;
    QString Pulse;
    QString Resp;
    QString TempUnit, Temp;
};

// A C, CM or KG value becomes F, IN or LB, rounded to 2 (temperature) or 3 decimals, halves to
// the even neighbour. Only a number above 0 is converted, and only then the unit changes: any
// other value stays as it is with its unit, for the checks to refuse it.
void ConvertVitalForUpload(TVitalType Type, QString& Value, QString& Unit);

// The upload list of one vitals date: the "VST" lines of date, patient and location, then one
// "VIT" line per non-empty vital in the order blood pressure, temperature, respiration, pulse,
// height, weight, pain, each converted for upload.
void BuildVitalsUpload(TStringList& Dest, const TVitalEntries& Entries, const QString& DFN, qint64 Location,
                       qint64 Provider, TTBDateTime Date);
// The current encounter's provider when there is one, otherwise the signed-on user.
qint64 VitalProviderIEN();

// A value as the page shows it: temperature, height and weight that are a number other than 0
// in both unit systems ("98.6 F (37.0 C)"), anything else as it stands.
QString FormatVitalValue(const QString& Value, TVitalType Type, const QString& Unit);

// "Invalid Temperature - check rate and unit." and its kin.
QString InvalidVitalMessage(TVitalType Type);
// The server's range check of one value: upload code, value, unit.
using TVitalRateCheck = std::function<bool(const QString& Code, const QString& Value, const QString& Unit)>;
// True when the entry is refused. Pain is always acceptable, the unknown type never, an empty
// value always. A weight or height holding anything but digits and ".", and a C, CM or KG value
// that is not a number above 0, are refused without asking the server; any other value is what
// RateCheck says.
bool ValidateVitalEntry(TVitalType Type, const QString& Value, const QString& Unit, const TVitalRateCheck& RateCheck);

// Feet and inches (5'10") as inches ("70"); a plain figure up to a double quote as it is
// ("70"). A text of anything but digits, ".", "'", '"' and blanks is kept unchanged, for the
// check to refuse.
QString ParseHeight(const QString& Text);

// The entry a unit combo shows for what was typed: the first entry beginning with the text
// (any case); when none does, the text without its first character is tried; "" once nothing
// is left.
QString CompleteUnit(const QStringList& Entries, const QString& Typed);

// What CheckVitalsDate asks the user. AskNewDate gets the warning text and answers Yes (True)
// or No; PickDate shows the date dialog preset to Date and, on OK, puts its choice into Date.
struct TVitalsDatePrompts {
    std::function<TTBDateTime()> ServerNow;
    std::function<bool(const QString& Caption, const QString& Text)> AskNewDate;
    std::function<void(TTBDateTime& Date)> PickDate;
};
// True once Date is not after the server's now; False when the user would rather lose the
// vitals. With AskFirst the date dialog comes first.
bool CheckVitalsDate(TTBDateTime& Date, bool AskFirst, const TVitalsDatePrompts& Prompts);
