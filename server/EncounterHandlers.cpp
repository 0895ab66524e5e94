/*
 * Answers the client's questions about an encounter: the kind and settings of its location, the
 * patient's service connection, providers, lexicon searches, item types and GAF scores, which
 * SaveGaf also stores. Small helpers turn a request parameter into a location, its settings or a
 * visible patient, and the handlers build on them. An unreadable location number becomes 0 and
 * carries on, while a wrong user, lexicon application, item table or GAF entry ends the call with
 * an ApplicationFault. The function at the end ties each handler to its call name.
 */
#include "EncounterHandlers.h"

#include "ClinicalCalls.h"
#include "ClinicianStore.h"
#include "EncounterStore.h"
#include "FacilityStore.h"
#include "RpcDispatcher.h"
#include "RpcFault.h"

#include <QHash>

namespace {

const QString kNoMatches = QStringLiteral("-1^No matches found.");

qint64 LocationParam(RpcContext& context, int param) {
    SignedOnUser(context);
    // A missing or unreadable number becomes 0, so the handlers need no case of their own for it.
    return EntryNumber(context.Params.Text(param)).value_or(0);
}

EncounterLocation LocationSettings(RpcContext& context, int param) {
    return EncounterStore(context.Store).Location(LocationParam(context, param));
}

// The client names the user; he may only be the one signed on.
void OwnUserParam(RpcContext& context, int param) {
    // An empty optional is unequal to any number, so a missing or unreadable parameter is refused
    // here too.
    if (EntryNumber(context.Params.Text(param)) != SignedOnUser(context))
        throw ApplicationFault(QStringLiteral("Encounter settings can be asked only for the signed-on user."));
}

std::optional<PatientRecord> PatientParam(RpcContext& context, int param) {
    const std::optional<qint64> dfn = EntryNumber(context.Params.Text(param));
    // An unreadable number and a patient who is not visible both come back empty, and the caller
    // cannot tell them apart.
    return dfn ? VisiblePatients(context).Find(*dfn) : std::nullopt;
}

// E and H are kept whatever the location; otherwise the answer is worked out anew and the initial
// sent no longer counts. "H" on a ward stays "H", "A" on a ward becomes "I", and "I" at a clinic
// becomes "A" unless parameter 3 is "1".
RpcResult ServiceCategory(RpcContext& context) {
    const QString initial = context.Params.Text(1).left(1);
    // Read before the early return, so LocationParam asks for the signed-on user even when the
    // initial alone settles the answer.
    const std::optional<Location> location = FacilityStore(context.Store).FindLocation(LocationParam(context, 2));
    if (initial == QStringLiteral("E") || initial == QStringLiteral("H"))
        return WireReply::Value(initial);
    // A location that is not found counts as no ward.
    const bool ward = location && location->LocationKind == Location::Kind::Ward;
    return WireReply::Value(context.Params.Text(3) == QStringLiteral("1") || ward ? QStringLiteral("I")
                                                                                  : QStringLiteral("A"));
}

RpcResult IsClinic(RpcContext& context) {
    const std::optional<Location> location = FacilityStore(context.Store).FindLocation(LocationParam(context, 1));
    // A location that is not found is answered like one that is no clinic.
    return WireReply::Value(Flag(location && location->LocationKind == Location::Kind::Clinic));
}

RpcResult ServiceConnection(RpcContext& context) {
    const std::optional<PatientRecord> patient = PatientParam(context, 1);
    if (!patient)
        return WireReply::Value(QString());
    // Only this first pair depends on the patient. The eight pairs added below are the same for
    // everybody, and since nothing but their place tells them apart, their order and number must
    // stay.
    const QString sc = patient->ServiceConnected ? QStringLiteral("1^0") : QStringLiteral("0^0");
    return WireReply::Value(sc + QStringLiteral(";0^0;0^0;0^0;1^0;0^0;1^0;0^0;1^1"));
}

RpcResult ServiceConnectionText(RpcContext& context) {
    const std::optional<PatientRecord> patient = PatientParam(context, 1);
    if (!patient)
        return WireReply::Lines({});
    if (!patient->ServiceConnected)
        return WireReply::Lines({QStringLiteral("Service Connected: NO")});
    // Only %1 is a place marker; the last % has no digit after it and stays, so 30 gives "Service
    // Connected: 30%".
    return WireReply::Lines({QStringLiteral("Service Connected: %1%").arg(patient->ScPercent)});
}

RpcResult AskLevel(RpcContext& context) {
    OwnUserParam(context, 1);
    // Parameter 1 is taken by the user here and in ForceEntry, so the location is parameter 2; the
    // settings calls without a user have it in 1.
    return WireReply::Value(QString::number(LocationSettings(context, 2).AskLevel));
}

RpcResult ForceEntry(RpcContext& context) {
    OwnUserParam(context, 1);
    return WireReply::Value(Flag(LocationSettings(context, 2).ForceEntry));
}

RpcResult AlwaysCheckout(RpcContext& context) {
    return WireReply::Value(Flag(LocationSettings(context, 1).AlwaysCheckout));
}

RpcResult NonCount(RpcContext& context) {
    return WireReply::Value(Flag(LocationSettings(context, 1).NonCount));
}

RpcResult AutoVisitType(RpcContext& context) {
    return WireReply::Value(Flag(LocationSettings(context, 1).AutoVisitType));
}

RpcResult SkipsPrompt(RpcContext& context) {
    SignedOnUser(context);
    // The answer is fixed; no parameter is read.
    return WireReply::Value(QStringLiteral("1"));
}

RpcResult ActiveProvider(RpcContext& context) {
    SignedOnUser(context);
    const std::optional<qint64> duz = EntryNumber(context.Params.Text(1));
    const std::optional<Person> person = duz ? ClinicianStore(context.Store).FindPerson(*duz) : std::nullopt;
    // The order matters: *duz may be read only because a person was found, which takes a filled
    // duz. An unknown person, one who is no provider and an inactive provider all get the same
    // answer.
    return WireReply::Value(
        Flag(person && person->IsProvider && !EncounterStore(context.Store).IsInactiveProvider(*duz)));
}

QString ApplicationParam(RpcContext& context, int param) {
    const QString application = context.Params.Text(param);
    // The names must match exactly, case included. A wrong one is a fault, so it cannot pass for a
    // search that found nothing.
    if (application != QStringLiteral("ICD") && application != QStringLiteral("CHP") &&
        application != QStringLiteral("TWAF"))
        throw ApplicationFault(QStringLiteral("The lexicon knows no application \"%1\".").arg(application));
    return application;
}

RpcResult UsageFrequency(RpcContext& context) {
    SignedOnUser(context);
    return WireReply::Value(QString::number(EncounterStore(context.Store).LexiconFrequency(context.Params.Text(1))));
}

RpcResult LexiconCode(RpcContext& context) {
    SignedOnUser(context);
    const QString application = ApplicationParam(context, 2);
    const std::optional<qint64> number = EntryNumber(context.Params.Text(1));
    const std::optional<QString> entry =
        number ? EncounterStore(context.Store).LexiconEntry(application, *number) : std::nullopt;
    // section counts from 0, so this is the fourth piece: an entry a^b^c^d answers d. An unknown
    // number gives an empty value.
    return WireReply::Value(entry ? entry->section(u'^', 3, 3) : QString());
}

RpcResult Matches(RpcContext& context, const QString& application) {
    const QStringList lines = EncounterStore(context.Store).LexiconMatches(application, context.Params.Text(1));
    // A search answers with at least one line; when nothing is found it is the -1 line and not an
    // empty list.
    return WireReply::Lines(lines.isEmpty() ? QStringList{kNoMatches} : lines);
}

RpcResult DiagnosisSearch(RpcContext& context) {
    SignedOnUser(context);
    // This is the search LexiconSearch makes for "ICD" when its parameter 4 is "1".
    return Matches(context, QStringLiteral("ICD"));
}

RpcResult LexiconSearch(RpcContext& context) {
    SignedOnUser(context);
    const QString application = ApplicationParam(context, 2);
    // A diagnosis search that is not extended looks among the SNOMED CT concepts, which carry
    // their ICD targets; the extended one searches the ICD code set itself.
    const bool extend = context.Params.Text(4) == u"1";
    // Only "ICD" is redirected; "CHP" and "TWAF" are searched as asked, whatever parameter 4 says.
    return Matches(context, application == u"ICD" && !extend ? QStringLiteral("TWAF") : application);
}

RpcHandler ItemTypes(const QString& kind) {
    // One function serves five calls; each handler keeps its own copy of kind, which has to
    // outlive the call of ItemTypes.
    return [kind](RpcContext& context) {
        SignedOnUser(context);
        QStringList lines;
        for (const ItemType& type : EncounterStore(context.Store).ItemTypes(kind))
            lines += type.Text;
        return RpcResult(WireReply::Lines(lines));
    };
}

RpcResult Excluded(RpcContext& context) {
    const qint64 location = LocationParam(context, 1);
    // The bounds 1 and 5 go along with the parameter, so the cast to int below loses nothing.
    const qint64 type = context.Params.Number(2, 1, 5);
    QStringList lines;
    // The type is repeated on each line: type 2 with the excluded items 14 and 20 gives "2^14" and
    // "2^20".
    for (qint64 ien : EncounterStore(context.Store).Exclusions(location, static_cast<int>(type)))
        lines += QString::number(type) + u'^' + QString::number(ien);
    return WireReply::Lines(lines);
}

RpcResult CodeSet(RpcContext& context) {
    SignedOnUser(context);
    // File and field together only name a set; a pair that names none is refused before the store
    // is asked.
    const std::optional<QString> set = EncounterStore::CodeSetOf(context.Params.Text(1), context.Params.Text(2));
    if (!set)
        throw ApplicationFault(QStringLiteral("No code set is kept for that file and field."));
    return WireReply::Lines(EncounterStore(context.Store).CodeSet(*set));
}

RpcResult HasProcedure(RpcContext& context) {
    SignedOnUser(context);
    // The keys end in an open bracket because the entries bring it along, as in "12;ZOLTIMM(". The
    // values are the kinds that ItemTypes uses too. Being static, the table is built once, at the
    // first call.
    static const QHash<QString, QString> tables = {{QStringLiteral("ZOLTIMM("), QStringLiteral("IMM")},
                                                   {QStringLiteral("ZOLTSK("), QStringLiteral("SK")},
                                                   {QStringLiteral("ZOLTEDT("), QStringLiteral("PED")},
                                                   {QStringLiteral("ZOLTHF("), QStringLiteral("HF")},
                                                   {QStringLiteral("ZOLTEXAM("), QStringLiteral("XAM")}};
    EncounterStore store(context.Store);
    QStringList lines;
    for (const WireEntry& entry : context.Params.Entries(1)) {
        const QString key = entry.Value;
        // This takes everything after the first semicolon: "12;ZOLTIMM(" gives "ZOLTIMM(" and so
        // the kind IMM, while any further piece would make the lookup fail.
        const auto table = tables.constFind(key.section(u';', 1));
        if (table == tables.cend())
            throw ApplicationFault(QStringLiteral("\"%1\" names no item table.").arg(key));
        const std::optional<qint64> ien = EntryNumber(key.section(u';', 0, 0));
        // An unknown table stops the whole call, but an unknown number in a known table is
        // answered as bringing no procedure. So each entry gets its line, and the key in front of
        // "=" shows which one it belongs to.
        const std::optional<ItemType> type = ien ? store.FindItemType(*table, *ien) : std::nullopt;
        lines += key + u'=' + Flag(type && type->BringsProcedure);
    }
    return WireReply::Lines(lines);
}

RpcResult GafAllowed(RpcContext& context) {
    SignedOnUser(context);
    return WireReply::Value(Flag(EncounterStore(context.Store).GafAllowed()));
}

RpcResult GafReference(RpcContext& context) {
    SignedOnUser(context);
    return WireReply::Value(EncounterStore(context.Store).GafReference());
}

RpcResult MentalHealthClinic(RpcContext& context) {
    return WireReply::Value(Flag(LocationSettings(context, 1).MentalHealth));
}

// The entries of a GAF call by their quoted words; any other subscript is refused.
QHash<QString, QString> GafEntries(RpcContext& context, const QStringList& words) {
    QHash<QString, QString> values;
    for (const WireEntry& entry : context.Params.Entries(1)) {
        // The quotes are part of the subscript: "DFN" arrives as five characters, and mid(1, 3)
        // leaves the word. A subscript without quotes, or with nothing between them, becomes an
        // empty text, which is in no word list and is refused below.
        const QString word =
            entry.Subscript.size() > 2 && entry.Subscript.startsWith(u'"') && entry.Subscript.endsWith(u'"')
                ? entry.Subscript.mid(1, entry.Subscript.size() - 2)
                : QString();
        if (!words.contains(word))
            throw ApplicationFault(QStringLiteral("The GAF call takes no entry %1.").arg(entry.Subscript));
        // Of two entries with the same word the later one counts. A word that was not sent reads
        // as an empty text later, so the callers have to test what they need.
        values.insert(word, entry.Value);
    }
    return values;
}

PatientRecord GafPatient(RpcContext& context, const QString& dfnText) {
    const std::optional<qint64> dfn = EntryNumber(dfnText);
    const std::optional<PatientRecord> patient = dfn ? VisiblePatients(context).Find(*dfn) : std::nullopt;
    // Here a missing patient is a fault, unlike in PatientParam, so LoadGaf and SaveGaf can use
    // the record without a test.
    if (!patient)
        throw ApplicationFault(QStringLiteral("The patient is not known."));
    return *patient;
}

QString DateAtTime(const QString& tabulon) {
    const std::optional<QDate> day = TabulonDay(tabulon);
    // A text that is no date leaves its piece of the line empty and does not stop the whole list.
    if (!day)
        return QString();
    // Zeros are added on the right, since the digits after the point read from the hour down: ".1"
    // becomes "1000" and shows as 10:00, ".093" as 09:30. No fraction gives 00:00, and seconds are
    // cut off.
    const QString fraction = (tabulon.section(u'.', 1, 1) + QStringLiteral("0000")).left(4);
    return day->toString(QStringLiteral("MMM dd, yyyy")) + u'@' + fraction.left(2) + u':' + fraction.mid(2, 2);
}

RpcResult LoadGaf(RpcContext& context) {
    SignedOnUser(context);
    const QHash<QString, QString> values = GafEntries(context, {QStringLiteral("DFN"), QStringLiteral("LIMIT")});
    const PatientRecord patient = GafPatient(context, values.value(QStringLiteral("DFN")));
    bool isNumber = false;
    const int limit = values.value(QStringLiteral("LIMIT")).toInt(&isNumber);
    ClinicianStore clinicians(context.Store);
    // This line goes out even if the patient has no scores.
    QStringList lines{QStringLiteral("[DATA]")};
    // A missing or unreadable LIMIT means 3 scores; a number is drawn into the range 1 to 100, so
    // 0 gives 1 and 500 gives 100.
    for (const GafScore& score :
         EncounterStore(context.Store).GafScores(patient.Dfn, isNumber ? qBound(1, limit, 100) : 3)) {
        const std::optional<Person> staff = clinicians.FindPerson(score.Staff);
        // Pieces 3 and 4 stay empty, so the score is piece 5. All markers are filled in one pass,
        // so a "%1" inside a comment stays as typed. The comment comes last, where a "^" in it
        // cannot shift the other pieces.
        lines += QStringLiteral("%1^%2^^^%3^%4^%5^%6")
                     .arg(QString::number(score.Id), DateAtTime(score.DeterminedAt), QString::number(score.Score),
                          QString::number(score.Staff), staff ? staff->Name : QString(), score.Comment);
    }
    return WireReply::Lines(lines);
}

// Each value is tested before the single write at the end, so a refused request stores nothing.
// The signed-on user, who enters the score, and the staff member who determined it are kept apart
// and may differ.
RpcResult SaveGaf(RpcContext& context) {
    const qint64 user = SignedOnUser(context);
    const QHash<QString, QString> values = GafEntries(
        context, {QStringLiteral("DFN"), QStringLiteral("GAF"), QStringLiteral("DATE"), QStringLiteral("STAFF")});
    const PatientRecord patient = GafPatient(context, values.value(QStringLiteral("DFN")));
    bool isNumber = false;
    const int score = values.value(QStringLiteral("GAF")).toInt(&isNumber);
    // A missing GAF entry reads as an empty text, which toInt reports as no number, so it is
    // refused here too.
    if (!isNumber || score < 1 || score > 100)
        throw ApplicationFault(QStringLiteral("A GAF score is a number from 1 to 100."));
    const QString date = values.value(QStringLiteral("DATE"));
    // The date is only tested; the store gets the text as it was sent, and DateAtTime formats it
    // when the scores are loaded.
    if (!TabulonDay(date))
        throw ApplicationFault(QStringLiteral("The date a GAF score was determined is no date."));
    const std::optional<qint64> staff = EntryNumber(values.value(QStringLiteral("STAFF")));
    if (!staff || !ClinicianStore(context.Store).FindPerson(*staff))
        throw ApplicationFault(QStringLiteral("The person who determined the GAF score is not known."));
    EncounterStore(context.Store).AddGafScore(patient.Dfn, score, date, *staff, user);
    return WireReply::Value(QStringLiteral("1"));
}

} // namespace

void RegisterEncounterHandlers(RpcDispatcher& dispatcher) {
    // Going through add gives the calls below the same access kind.
    const auto add = [&](const char* name, RpcHandler handler) {
        dispatcher.Register(QString::fromLatin1(name), RpcAccess::Application, std::move(handler));
    };
    add("QLWJOV GETSVC", ServiceCategory);
    add("QLWJOV ISCLINIC", IsClinic);
    add("QLWJOV SCSEL", ServiceConnection);
    add("QLWJOV SCDIS", ServiceConnectionText);
    add("QLWJOV ASKJOV", AskLevel);
    add("QLWJOV FORCE", ForceEntry);
    add("QLWJOV ALWAYS CHECKOUT", AlwaysCheckout);
    add("QLWJOV1 NONCOUNT", NonCount);
    add("QLWJOV AUTO VISIT TYPE SELECT", AutoVisitType);
    add("QLWJOV CXNOSHOW", SkipsPrompt);
    add("QLWJOV ACTIVE PROV", ActiveProvider);
    add("QLWLEX GETFREQ", UsageFrequency);
    add("QLWJOV LEXCODE", LexiconCode);
    add("QLWLEX GETI10DX", DiagnosisSearch);
    add("QLWJOV4 LEX", LexiconSearch);
    // ItemTypes is called here and returns the handler, while the lines above pass the handler
    // functions themselves.
    add("QLWJOV GET IMMUNIZATION TYPE", ItemTypes(QStringLiteral("IMM")));
    add("QLWJOV GET SKIN TEST TYPE", ItemTypes(QStringLiteral("SK")));
    add("QLWJOV GET EDUCATION TOPICS", ItemTypes(QStringLiteral("PED")));
    add("QLWJOV GET HEALTH FACTORS TY", ItemTypes(QStringLiteral("HF")));
    add("QLWJOV GET EXAM TYPE", ItemTypes(QStringLiteral("XAM")));
    add("QLWJOV GET EXCLUDED", Excluded);
    add("QLWJOV GET SET OF CODES", CodeSet);
    add("QLWJOV HASCPT", HasProcedure);
    add("QLWJOV GAFOK", GafAllowed);
    add("QLWJOV GAFURL", GafReference);
    add("QLWJOV MHCLINIC", MentalHealthClinic);
    add("QLWJOV LOADGAF", LoadGaf);
    add("QLWJOV SAVEGAF", SaveGaf);
}
