/*
 * Answers the three vitals calls: the latest measurements of a patient, the check of a single
 * value and the upload of a list. The check and the upload share InRange, so they agree on which
 * values are acceptable. An upload is examined completely before the first write and then stored
 * in one transaction. Measurements are stored under their upload code with converted values, and
 * the codes are translated to those of the reply when they are read. Each handler asks for the
 * signed-on user first.
 */
#include "VitalsHandlers.h"

#include "ClinicalCalls.h"
#include "ClinicianStore.h"
#include "HalvoStore.h"
#include "RpcDispatcher.h"
#include "RpcFault.h"
#include "TabulonDateGrammar.h"
#include "VitalsStore.h"

#include <QHash>
#include <algorithm>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace {

// The upper bound always belongs to the range; the lower one can be left out, as for a weight,
// where 0 is refused while a pulse of 0 passes.
struct Range {
    double Low;
    double High;
    bool LowIncluded = true;
};

// The plausible range of each code and unit.
std::optional<Range> RangeOf(const QString& code, const QString& unit) {
    // The key is code, "|" and unit. Pulse and respiration have an empty unit, so sending one with
    // a unit finds no range and fails the check. BP and PN are missing because InRange settles
    // them before it looks here.
    static const QHash<QString, Range> ranges{
        {QStringLiteral("TMP|F"), {45, 120}},       {QStringLiteral("TMP|C"), {7.2, 48.9}},
        {QStringLiteral("PU|"), {0, 300}},          {QStringLiteral("RS|"), {0, 100}},
        {QStringLiteral("HT|IN"), {10, 100}},       {QStringLiteral("HT|CM"), {25.4, 254}},
        {QStringLiteral("WT|LB"), {0, 1500, false}}, {QStringLiteral("WT|KG"), {0, 680, false}},
    };
    // The unit is matched in any case, the code exactly: "TMP" with "f" is found, "tmp" with "F"
    // is not.
    const auto found = ranges.constFind(code + u'|' + unit.toUpper());
    return found == ranges.cend() ? std::nullopt : std::optional<Range>(*found);
}

// The C locale keeps "." as the decimal point whatever the server's settings are. A result that is
// not finite counts as no number.
std::optional<double> Number(const QString& text) {
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// At most three digits reach toInt, so it cannot overflow. "-5" and "7.5" fail the pattern, "007"
// passes as 7.
bool WholeIn(const QString& text, int low, int high) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    return digits.match(text).hasMatch() && text.toInt() >= low && text.toInt() <= high;
}

// BP needs exactly two whole numbers: "120/80" passes, "120" and "120/80/60" do not. The unit
// plays no part for BP and PN.
bool InRange(const QString& code, const QString& value, const QString& unit) {
    if (code == QStringLiteral("BP")) {
        const QStringList parts = value.split(u'/');
        return parts.size() == 2 && WholeIn(parts[0], 0, 300) && WholeIn(parts[1], 0, 300);
    }
    if (code == QStringLiteral("PN"))
        return WholeIn(value, 0, 10) || value == QStringLiteral("99");
    // An unknown code or unit and a text that is no number both end as out of range, not as an
    // error.
    const std::optional<Range> range = RangeOf(code, unit);
    const std::optional<double> number = Number(value);
    if (!range || !number)
        return false;
    // For a weight in LB, "0" fails, "0.5" and "1500" pass, "1500.1" fails.
    return (range->LowIncluded ? *number >= range->Low : *number > range->Low) && *number <= range->High;
}

// What the last vitals call the measurement of an upload code.
QString ReplyCode(const QString& code) {
    // An empty result also serves as the test for an unknown code, in LastVitals and in
    // StoreVitals. A new vital therefore needs an entry here as well as its range and its label.
    static const QHash<QString, QString> codes{
        {QStringLiteral("TMP"), QStringLiteral("T")}, {QStringLiteral("PU"), QStringLiteral("P")},
        {QStringLiteral("RS"), QStringLiteral("R")},  {QStringLiteral("BP"), QStringLiteral("BP")},
        {QStringLiteral("HT"), QStringLiteral("HT")}, {QStringLiteral("WT"), QStringLiteral("WT")},
        {QStringLiteral("PN"), QStringLiteral("PN")},
    };
    return codes.value(code);
}

QString Label(const QString& code) {
    static const QHash<QString, QString> labels{
        {QStringLiteral("TMP"), QStringLiteral("Temperature")}, {QStringLiteral("PU"), QStringLiteral("Pulse")},
        {QStringLiteral("RS"), QStringLiteral("Respiration")},  {QStringLiteral("BP"), QStringLiteral("Blood Pressure")},
        {QStringLiteral("HT"), QStringLiteral("Height")},       {QStringLiteral("WT"), QStringLiteral("Weight")},
        {QStringLiteral("PN"), QStringLiteral("Pain")},
    };
    return labels.value(code, QStringLiteral("Vital"));
}

// The value in the unit the store keeps: F, IN or LB.
QString StoredValue(const QString& code, const QString& value, const QString& unit) {
    // Holds the unit in upper case, metric or not. The caller has checked the value with InRange;
    // of the accepted values "120/80" is no number and becomes 0 here, which goes unused because
    // BP is returned as sent.
    const QString metric = unit.toUpper();
    const double number = Number(value).value_or(0);
    // Format 'g' with 15 digits drops trailing zeros and hides the last binary digits, so 98.6 is
    // stored as "98.6".
    const auto rounded = [](double v, int decimals) {
        const double scale = std::pow(10.0, decimals);
        return QString::number(std::round(v * scale) / scale, 'g', 15);
    };
    // 37 C becomes 37 * 9 / 5 + 32 = 98.6. Likewise 170 CM becomes 66.929 and 70 KG becomes 154.
    if (code == QStringLiteral("TMP") && metric == QStringLiteral("C"))
        return rounded(number * 9 / 5 + 32, 2);
    if (code == QStringLiteral("HT") && metric == QStringLiteral("CM"))
        return rounded(number / 2.54, 3);
    if (code == QStringLiteral("WT") && metric == QStringLiteral("KG"))
        return rounded(number * 2.2, 3);
    return value;
}

// Pieces count from 1 and section from 0: piece 3 of "VST^DT^3261221" is "3261221". A piece the
// line does not have comes back empty.
QString Field(const QString& line, int piece) {
    return line.section(u'^', piece - 1, piece - 1);
}

// A text that is no entry number, an unknown patient and one the user may not see all give the
// same fault, so the reply does not tell them apart.
PatientRecord VitalsPatient(RpcContext& context, const QString& dfnText) {
    const std::optional<qint64> dfn = EntryNumber(dfnText);
    const std::optional<PatientRecord> patient = dfn ? VisiblePatients(context).Find(*dfn) : std::nullopt;
    if (!patient)
        throw ApplicationFault(QStringLiteral("The patient is not known."));
    return *patient;
}

RpcResult LastVitals(RpcContext& context) {
    SignedOnUser(context);
    const PatientRecord patient = VitalsPatient(context, context.Params.Text(1));
    // A stored measurement whose code has no reply code is left out of the answer.
    QStringList lines;
    for (const VitalMeasurement& m : VitalsStore(context.Store).Latest(patient.Dfn))
        if (const QString code = ReplyCode(m.Code); !code.isEmpty())
            lines += QStringLiteral("%1^%2^%3^%4").arg(QString::number(m.Id), code, m.Value, m.TakenAt);
    return WireReply::Lines(lines);
}

RpcResult RateCheck(RpcContext& context) {
    SignedOnUser(context);
    return WireReply::Value(Flag(InRange(context.Params.Text(1), context.Params.Text(2), context.Params.Text(3))));
}

WireReply Refused(const QStringList& lines) {
    return WireReply::Lines(QStringList{QStringLiteral("-1")} + lines);
}

// The index counts from 0 and the reply from 1: index 4 gives "5^Pulse^The value is out of range."
// The value is appended when there is one.
QString Refusal(qsizetype index, const QString& label, const QString& message, const QString& value = QString()) {
    QString line = QString::number(index + 1) + u'^' + label + u'^' + message;
    return value.isEmpty() ? line : line + u'^' + value;
}

RpcResult StoreVitals(RpcContext& context) {
    const qint64 user = SignedOnUser(context);
    QStringList upload;
    for (const WireEntry& entry : context.Params.Entries(1))
        upload += entry.Value;

    QString takenAt, dfnText;
    // -1 means that the list has no such line.
    qsizetype dateLine = -1, patientLine = -1;
    // Date and patient are collected in a pass of their own, so they may stand anywhere in the
    // list. If one is sent twice, the last counts.
    for (qsizetype i = 0; i < upload.size(); ++i) {
        if (Field(upload[i], 1) != QStringLiteral("VST"))
            continue;
        if (Field(upload[i], 2) == QStringLiteral("DT")) {
            takenAt = Field(upload[i], 3);
            dateLine = i;
        } else if (Field(upload[i], 2) == QStringLiteral("PT")) {
            dfnText = Field(upload[i], 3);
            patientLine = i;
        }
    }
    const double now = TabulonValue(ResolveDateExpression(QStringLiteral("NOW"), QString(), ServerNow(context)));
    if (!TabulonDay(takenAt))
        return Refused({Refusal(std::max<qsizetype>(dateLine, 0), QStringLiteral("Date/Time"),
                                QStringLiteral("The vitals have no date."))});
    if (TabulonValue(takenAt) > now)
        return Refused({Refusal(dateLine, QStringLiteral("Date/Time"),
                                QStringLiteral("The date/time cannot be in the future."), takenAt)});
    // The lookup of VitalsPatient, repeated because an upload answers with a refusal line where
    // that one throws.
    const std::optional<qint64> dfn = EntryNumber(dfnText);
    const std::optional<PatientRecord> patient = dfn ? VisiblePatients(context).Find(*dfn) : std::nullopt;
    if (!patient)
        return Refused({Refusal(std::max<qsizetype>(patientLine, 0), QStringLiteral("Patient"),
                                QStringLiteral("The patient is not known."))});

    ClinicianStore clinicians(context.Store);
    QList<VitalMeasurement> measurements;
    QStringList refusals;
    for (qsizetype i = 0; i < upload.size(); ++i) {
        const QString& line = upload[i];
        if (Field(line, 1) != QStringLiteral("VIT"))
            continue;
        const QString code = Field(line, 2), value = Field(line, 5), unit = Field(line, 7);
        const std::optional<qint64> provider = EntryNumber(Field(line, 6));
        // An unknown provider ends the check at once and drops the refusals gathered so far. Wrong
        // types and values are collected instead, so that one reply names them all.
        if (!provider || !clinicians.FindPerson(*provider))
            return Refused({Refusal(i, QStringLiteral("Provider"), QStringLiteral("The provider is not known."),
                                    Field(line, 6))});
        // The type is checked before the range, since InRange also fails for an unknown code and
        // the message would then blame the value.
        if (ReplyCode(code).isEmpty())
            refusals += Refusal(i, QStringLiteral("Vital"), QStringLiteral("Unknown vital type."), code);
        else if (!InRange(code, value, unit))
            refusals += Refusal(i, Label(code), QStringLiteral("The value is out of range."));
        else
            measurements += VitalMeasurement{0, patient->Dfn, code, StoredValue(code, value, unit), takenAt, *provider};
    }
    // One refused measurement keeps the whole list from being stored.
    if (!refusals.isEmpty())
        return Refused(refusals);
    VitalsStore vitals(context.Store);
    // The signed-on user is recorded as the one who entered the values, apart from the provider
    // named in each line.
    context.Store.InTransaction([&] {
        for (const VitalMeasurement& m : measurements)
            vitals.Add(m, user);
    });
    return WireReply::Lines(QStringList());
}

} // namespace

void RegisterVitalsHandlers(RpcDispatcher& dispatcher) {
    // Gives all three calls the same access level, so each is open to application calls alone.
    const auto add = [&](const char* name, RpcHandler handler) {
        dispatcher.Register(QString::fromLatin1(name), RpcAccess::Application, std::move(handler));
    };
    add("QLQQVI VITALS", LastVitals);
    add("QLQQVI2 VITALS RATE CHECK", RateCheck);
    add("QLQQVI2 VITALS VAL & STORE", StoreVitals);
}
