/*
 * Turns what is typed for vital signs into checked values, upload lines and display texts. An
 * entry is meant to pass ValidateVitalEntry before BuildVitalsUpload, because the conversion
 * leaves a bad metric value as it is instead of reporting it. Two constant tables drive most of
 * the work: one holds names and codes by type, the other the types that have a metric unit. The
 * dialogs and the server's checks come in as callbacks, so the decisions stay here.
 */
#include "uVitals.h"

#include "data/uCore.h"
#include "net/RPCMarshalling.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

struct TVitalRow {
    const char* Name;
    const char* UploadCode;
    const char* ReplyCode;
};

// Row indexes this table by the numeric value of TVitalType, so the rows must keep the order of
// the enum.
constexpr std::array<TVitalRow, 11> kVitals{{
    {"Unknown", "", ""},
    {"Temperature", "TMP", "T"},
    {"Pulse", "PU", "P"},
    {"Respiration", "RS", "R"},
    {"Blood Pressure", "BP", "BP"},
    {"Height", "HT", "HT"},
    {"Weight", "WT", "WT"},
    {"Pain Score", "PN", "PN"},
    {"Pulse Oximetry", "PO2", "PO2"},
    {"Central Venous Pressure", "CVP", "CVP"},
    {"Circumference/Girth", "CG", "CG"},
}};

const TVitalRow& Row(TVitalType Type) {
    // The bounds-checked access throws for a value cast from outside the enum.
    return kVitals.at(static_cast<std::size_t>(Type));
}

const QString kCRLF = QStringLiteral("\r\n");

// The server's numbers and ours: "." whatever the locale.
std::optional<double> NumberOf(const QString& Text) {
    bool ok = false;
    const double value = QLocale::c().toDouble(Text.trimmed(), &ok);
    // Infinity and NaN count as no number, so callers can compare and convert the result without
    // testing for them.
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// To the nearest step of 10^-Decimals, a half (within the noise of binary fractions) to the
// even neighbour.
double RoundHalfEven(double Value, int Decimals) {
    const double scale = std::pow(10.0, Decimals);
    const double scaled = Value * scale;
    const double lower = std::floor(scaled);
    const double fraction = scaled - lower;
    double rounded;
    // Binary fractions seldom hit a half exactly, hence the tolerance, which grows with the size
    // of the number. With one decimal, 0.25 scales to 2.5 and goes down to 0.2, while 0.35 scales
    // to 3.5 and goes up to 0.4.
    if (std::fabs(fraction - 0.5) < 1e-9 * std::max(1.0, std::fabs(scaled)))
        rounded = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    else
        rounded = std::round(scaled);
    return rounded / scale;
}

QString OneDecimal(double Value) {
    return QLocale::c().toString(RoundHalfEven(Value, 1), 'f', 1);
}

// The metric unit of a type that has one and its figure in the other system.
struct TConversion {
    TVitalType Type;
    const char* MetricUnit;
    const char* ImperialUnit;
    // Used for the upload only; the display rounds to one decimal.
    int Decimals;
    double (*ToImperial)(double);
};

constexpr std::array<TConversion, 3> kConversions{{
    {TVitalType::Temperature, "C", "F", 2, [](double c) { return c * 9 / 5 + 32; }},
    {TVitalType::Height, "CM", "IN", 3, [](double cm) { return cm / 2.54; }},
    {TVitalType::Weight, "KG", "LB", 3, [](double kg) { return kg * 2.2; }},
}};

// Null for a type without a metric unit, which callers also use as the test for that. The pointer
// leads into the constant table and stays valid.
const TConversion* ConversionOf(TVitalType Type) {
    for (const TConversion& conversion : kConversions)
        if (conversion.Type == Type)
            return &conversion;
    return nullptr;
}

// The case of the unit does not matter. An empty or unknown unit counts as not metric, so its
// value is treated as already being in the server's unit.
bool IsMetric(TVitalType Type, const QString& Unit) {
    const TConversion* conversion = ConversionOf(Type);
    return conversion && Unit.toUpper() == QLatin1String(conversion->MetricUnit);
}

bool OnlyDigitsAndPoint(const QString& Text) {
    // Checks characters, not form: an empty text and "1.2.3" both match.
    static const QRegularExpression digits(QStringLiteral("^[0-9.]*$"));
    return digits.match(Text).hasMatch();
}

QString DigitsAndPoints(const QString& Text) {
    QString kept;
    for (const QChar c : Text)
        if (c.isDigit() || c == u'.')
            kept += c;
    return kept;
}

QString VitLine(TVitalType Type, const QString& Value, qint64 Provider, const QString& Unit,
                const QString& DateText) {
    // The value is piece 5, the provider 6, the unit 7 and the date 8.
    return QStringLiteral("VIT^") + VitalUploadCode(Type) + QStringLiteral("^^^") + Value + u'^' +
           QString::number(Provider) + u'^' + Unit + u'^' + DateText;
}

} // namespace

QString VitalName(TVitalType Type) {
    return QString::fromLatin1(Row(Type).Name);
}

QString VitalUploadCode(TVitalType Type) {
    return QString::fromLatin1(Row(Type).UploadCode);
}

QString VitalReplyCode(TVitalType Type) {
    return QString::fromLatin1(Row(Type).ReplyCode);
}

TVitalType VitalTypeOfReplyCode(const QString& Code) {
    for (std::size_t i = 1; i < kVitals.size(); ++i)
        if (Code == QLatin1String(kVitals[i].ReplyCode))
            return static_cast<TVitalType>(i);
    return TVitalType::Unknown;
}

TVitalType VitalTypeOfTag(int Tag) {
    switch (Tag) {
    case 1: return TVitalType::BloodPressure;
    case 2: case 7: return TVitalType::Temperature;
    case 3: return TVitalType::Respiration;
    case 4: return TVitalType::Pulse;
    case 5: case 8: return TVitalType::Height;
    case 6: case 9: return TVitalType::Weight;
    case 10: return TVitalType::Pain;
    default: return TVitalType::Unknown;
    }
}

QStringList PainScaleLines() {
    QStringList lines{QStringLiteral("0^  - no pain"), QStringLiteral("1^  - slightly uncomfortable")};
    // The scores in between have no words, so their piece 2 is empty.
    for (int score = 2; score <= 9; ++score)
        lines << QString::number(score) + u'^';
    lines << QStringLiteral("10^  - worst imaginable") << QStringLiteral("99^ - unable to respond");
    return lines;
}

// Changes both arguments in place: "37" with "C" becomes 98.6 with "F", and "180" with "CM"
// becomes 70.866 with "IN". A second call does nothing, as the unit is no longer metric.
void ConvertVitalForUpload(TVitalType Type, QString& Value, QString& Unit) {
    if (Value.isEmpty() || !IsMetric(Type, Unit))
        return;
    const std::optional<double> value = NumberOf(Value);
    if (!value || *value <= 0)
        return;
    // IsMetric was true above, so the conversion exists and the pointer is not null.
    const TConversion& conversion = *ConversionOf(Type);
    Value = FloatParamText(RoundHalfEven(conversion.ToImperial(*value), conversion.Decimals));
    Unit = QString::fromLatin1(conversion.ImperialUnit);
}

void BuildVitalsUpload(TStringList& Dest, const TVitalEntries& Entries, const QString& DFN, qint64 Location,
                       qint64 Provider, TTBDateTime Date) {
    const QString dateText = FloatParamText(Date);
    Dest.Clear();
    Dest.Add(QStringLiteral("VST^DT^") + dateText);
    Dest.Add(QStringLiteral("VST^PT^") + DFN);
    Dest.Add(QStringLiteral("VST^HL^") + QString::number(Location));
    struct TEntry {
        TVitalType Type;
        QString Value;
        QString Unit;
    };
    const std::array<TEntry, 7> entries{{
        {TVitalType::BloodPressure, Entries.BP, QString()},
        {TVitalType::Temperature, Entries.Temp, Entries.TempUnit},
        {TVitalType::Respiration, Entries.Resp, QString()},
        {TVitalType::Pulse, Entries.Pulse, QString()},
        {TVitalType::Height, Entries.Height, Entries.HeightUnit},
        {TVitalType::Weight, Entries.Weight, Entries.WeightUnit},
        // Pain's unit is "^": its date is piece 9.
        {TVitalType::Pain, Entries.Pain, QStringLiteral("^")},
    }};
    // Each entry is copied because the conversion rewrites its value and unit. With every entry
    // empty, the list holds just the three "VST" lines.
    for (TEntry entry : entries) {
        if (entry.Value.isEmpty())
            continue;
        ConvertVitalForUpload(entry.Type, entry.Value, entry.Unit);
        Dest.Add(VitLine(entry.Type, entry.Value, Provider, entry.Unit, dateText));
    }
}

qint64 VitalProviderIEN() {
    if (Encounter && Encounter->Provider() > 0)
        return Encounter->Provider();
    // Gives 0 when there is no signed-on user either.
    return User ? User->DUZ() : 0;
}

QString FormatVitalValue(const QString& Value, TVitalType Type, const QString& Unit) {
    if (!ConversionOf(Type))
        return Value;
    // A text that is no number becomes 0 here, so it is returned unchanged together with a real
    // zero.
    const double value = NumberOf(Value).value_or(0);
    if (value == 0)
        return Value;
    // The entered figure is shown as typed and only the other system's is calculated: "70" with
    // "KG" reads "154.0 lb (70 kg)".
    const bool metric = IsMetric(Type, Unit);
    switch (Type) {
    case TVitalType::Temperature:
        return metric ? OneDecimal(value * 1.8 + 32) + QStringLiteral(" F (") + Value + QStringLiteral(" C)")
                      : Value + QStringLiteral(" F (") + OneDecimal((value - 32) * 5 / 9) + QStringLiteral(" C)");
    case TVitalType::Height:
        return metric ? OneDecimal(value / 2.54) + QStringLiteral(" in [") + Value + QStringLiteral(" cm)")
                      : Value + QStringLiteral(" in [") + OneDecimal(value * 2.54) + QStringLiteral(" cm)");
    // Only weight gets here, since the first test returned every type without a conversion.
    default:
        return metric ? OneDecimal(value * 2.2) + QStringLiteral(" lb (") + Value + QStringLiteral(" kg)")
                      : Value + QStringLiteral(" lb (") + OneDecimal(value / 2.2) + QStringLiteral(" kg)");
    }
}

QString InvalidVitalMessage(TVitalType Type) {
    const bool hasUnit = ConversionOf(Type) != nullptr;
    return QStringLiteral("Invalid ") + VitalName(Type) + u' ' +
           (hasUnit ? QStringLiteral("- check rate and unit.") : QStringLiteral("reading entered."));
}

bool ValidateVitalEntry(TVitalType Type, const QString& Value, const QString& Unit, const TVitalRateCheck& RateCheck) {
    if (Type == TVitalType::Pain)
        return false;
    if (Type == TVitalType::Unknown)
        return true;
    if (Value.isEmpty())
        return false;
    if ((Type == TVitalType::Weight || Type == TVitalType::Height) && !OnlyDigitsAndPoint(Value))
        return true;
    // ConvertVitalForUpload would leave such a value in its metric unit, so it has to be stopped
    // here.
    if (IsMetric(Type, Unit) && NumberOf(Value).value_or(0) <= 0)
        return true;
    // RateCheck answers true for an acceptable value, while this function answers true for a
    // refused one.
    return !RateCheck(VitalUploadCode(Type), Value, Unit);
}

QString ParseHeight(const QString& Text) {
    static const QRegularExpression heightText(QStringLiteral("^[0-9.'\" ]*$"));
    if (!heightText.match(Text).hasMatch())
        return Text;
    const qsizetype foot = Text.indexOf(u'\'');
    // Without a double quote indexOf gives -1, and left(-1) keeps the whole text, so both 70" and
    // 70 give "70".
    if (foot < 0)
        return DigitsAndPoints(Text.left(Text.indexOf(u'"')));
    const QString afterFoot = Text.mid(foot + 1);
    const double feet = NumberOf(DigitsAndPoints(Text.left(foot))).value_or(0);
    // A missing part counts as 0, so 5' alone gives 60 inches.
    const double inches = NumberOf(DigitsAndPoints(afterFoot.left(afterFoot.indexOf(u'"')))).value_or(0);
    return FloatParamText(feet * 12 + inches);
}

QString CompleteUnit(const QStringList& Entries, const QString& Typed) {
    // Typing "xk" with the entries "LB" and "KG" finds nothing for "xk", then "KG" for "k". The
    // order of the entries decides between several matches.
    for (QString rest = Typed; !rest.isEmpty(); rest.remove(0, 1))
        for (const QString& entry : Entries)
            if (entry.startsWith(rest, Qt::CaseInsensitive))
                return entry;
    return QString();
}

bool CheckVitalsDate(TTBDateTime& Date, bool AskFirst, const TVitalsDatePrompts& Prompts) {
    for (bool askFirst = AskFirst;; askFirst = false) {
        // Only the first round can skip the check. Every picked date is then compared with a fresh
        // server time, and a date equal to it passes.
        if (!askFirst) {
            if (Date <= Prompts.ServerNow())
                return true;
            const QString text = QStringLiteral("Vital sign Date/Time entered (") +
                                 FormatTBDateTime(QStringLiteral("mmm dd yyyy hh:nn"), Date) +
                                 QStringLiteral(") cannot be in the future.") + kCRLF +
                                 QStringLiteral("If you do not change the entered date/time vitals information "
                                                "will be lost.") +
                                 kCRLF + QStringLiteral("Do you want to enter a new Date/Time?");
            if (!Prompts.AskNewDate(QStringLiteral("Invalid Vital Entry Date/Time"), text))
                return false;
        }
        // If the dialog is cancelled, Date is unchanged and the next round tests it again.
        Prompts.PickDate(Date);
    }
}
