/*
 * Wraps the server calls about an encounter: its category and data, whether it has to be entered,
 * the items and codes to pick from, and the GAF scores. Some answers are kept in a single
 * TCallCaches object until ResetJOVRunCaches empties it; the other questions go to the server each
 * time. The patient, Encounter and User are shared state read at the moment of the call, so they
 * must be current by then. LoadSCConditions also sends the location last given to
 * SetEncounterFormLocation.
 */
#include "rJOV.h"

#include "CurrentEncounterData.h"
#include "JOVData.h"
#include "DirectCall.h"
#include "ReplyLines.h"
#include "uCore.h"

#include "common/Pieces.h"
#include "common/QLStringList.h"
#include "net/QLNet.h"
#include "net/RPCMarshalling.h"

#include <QHash>
#include <optional>
#include <tuple>

namespace {

// The last question and its answer; the key changes only once a call answered.
template <typename Key, typename Value>
class TOneEntryCache {
public:
    // One pair is held, not a history: questions for locations 5, 5, 7, 5 cost three calls, as
    // only the second finds its answer here.
    template <typename Ask>
    Value Get(const Key& Question, Ask AskServer) {
        if (FKey && *FKey == Question)
            return FValue;
        Value answer = AskServer();
        FKey = Question;
        FValue = answer;
        return answer;
    }
    void Clear() { FKey.reset(); }

private:
    std::optional<Key> FKey;
    Value FValue{};
};

struct TCallCaches {
    // The key holds all inputs of the call, so a change in the category, the location or the
    // inpatient state asks again.
    TOneEntryCache<std::tuple<QChar, qint64, bool>, QChar> ServiceCategory;
    TOneEntryCache<qint64, QChar> InpatientCategory;
    TOneEntryCache<qint64, bool> AutoVisitType;
    TOneEntryCache<std::pair<qint64, qint64>, int> AskJOV;
    TOneEntryCache<qint64, bool> Force;
    TOneEntryCache<qint64, bool> AlwaysCheckout;
    // Empty means not asked yet, which a plain bool could not tell from the answer no.
    std::optional<bool> GAFAllowed;
    std::optional<QString> GAFURL;
    QHash<QString, QString> HasCPT; // key -> "1" or "0"
    // Not a cached answer but state the caller sets; 0 means no location.
    qint64 EncounterFormLocation = 0;
};

TCallCaches& Caches() {
    static TCallCaches caches;
    return caches;
}

// The whole reply must match, so "1^text" is not a yes.
bool IsOne(const QString& Reply) {
    return Reply == QStringLiteral("1");
}

QString FirstLine(const QStringList& Lines) {
    return Lines.isEmpty() ? QString() : Lines.first();
}

QString LexiconApplication(int LexApp) {
    switch (LexApp) {
    case kLexDiagnosis:
        return QStringLiteral("ICD");
    case kLexProcedure:
        return QStringLiteral("CHP");
    case kLexProblem:
        return QStringLiteral("TWAF");
    // An unknown LexApp goes to the server as an empty application name; it raises nothing here.
    default:
        return QString();
    }
}

void LoadCodeSet(TStringList& Dest, const QString& File, const QString& Field) {
    RemoteCallList(&Dest, QStringLiteral("QLWJOV GET SET OF CODES"), {File, Field, QStringLiteral("1")});
}

// The subscripts of the GAF calls are the words in double quotes, as the server names them.
QString Quoted(const char* Word) {
    return u'"' + QString::fromLatin1(Word) + u'"';
}

} // namespace

QChar ServiceCategoryFor(QChar InitialCategory, qint64 Location, bool Inpatient) {
    return Caches().ServiceCategory.Get({InitialCategory, Location, Inpatient}, [&] {
        const QString reply =
            RemoteCallText(QStringLiteral("QLWJOV GETSVC"),
                           {InitialCategory, Location, Inpatient ? QStringLiteral("1") : QStringLiteral("0")});
        // An empty reply keeps the category that was passed in, and that result is cached like a
        // real answer.
        return reply.isEmpty() ? InitialCategory : reply.at(0);
    });
}

QChar InpatientCategoryFor(qint64 Location) {
    return Caches().InpatientCategory.Get(Location, [&] {
        return IsOne(RemoteCallText(QStringLiteral("QLWJOV ISCLINIC"), {Location})) ? QChar(u'I') : QChar(u'D');
    });
}

void LoadEncounterForNote(TStringList& Dest, qint64 NoteIEN, const QString& VisitStr) {
    // A note number above 0 is enough to find the encounter. Otherwise the patient and the visit
    // string go along to identify it.
    const TRPCArgs params = NoteIEN > 0 ? TRPCArgs{NoteIEN} : TRPCArgs{NoteIEN, CurrentPatientDFN(), VisitStr};
    SetLines(Dest, CallLines(QStringLiteral("QLWJOV JOV4NOTE"), params));
}

void FetchVisitIEN(qint64 NoteIEN, QString& Text) {
    // The same rule as in LoadEncounterForNote, but the visit string comes from the current
    // Encounter and is empty when there is none.
    const TRPCArgs params = NoteIEN > 0
                                ? TRPCArgs{NoteIEN}
                                : TRPCArgs{NoteIEN, CurrentPatientDFN(), Encounter ? Encounter->VisitStr() : QString()};
    const QStringList lines = CallLines(QStringLiteral("QLWJOV GET VISIT"), params);
    // Callers get "0", not an empty text, when the server returns no line.
    Text = lines.isEmpty() ? QStringLiteral("0") : lines.first();
}

int VisitCountForNote(qint64 NoteIEN, qint64 Location, TTBDateTime DateTime) {
    bool isNumber = false;
    const int count =
        RemoteCallText(QStringLiteral("QLWJOV HASVISIT"), {NoteIEN, CurrentPatientDFN(), Location, DateTime})
            .toInt(&isNumber);
    // -1 sets an unreadable answer apart from a true count of 0.
    return isNumber ? count : -1;
}

void SaveEncounterLines(const TStringList& Lines, qint64 NoteIEN, qint64 Location) {
    TStringList scratch;
    TryRemoteCallList(QStringLiteral("QLWJOV SAVE"), {Lines, NoteIEN, Location}, scratch, false);
}

void DeleteVisitData(const QString& VisitStr) {
    RemoteCall(QStringLiteral("QLWJOV DELETE"), {VisitStr, CurrentPatientDFN()});
}

void LoadSCConditions(TSCConditions& Conditions) {
    const QString reply =
        RemoteCallText(QStringLiteral("QLWJOV SCSEL"),
                       {CurrentPatientDFN(), Encounter ? Encounter->DateTime() : 0.0, EncounterFormLocation()});
    // The order of this table is the order of the reply, so a condition must stand where the
    // server sends it. "1^0;0^1" sets SCAllow and AODflt and clears SCDflt and AOAllow. Pairs
    // absent from the reply are cleared as well, so no old value survives.
    bool* const pairs[][2] = {{&Conditions.SCAllow, &Conditions.SCDflt},   {&Conditions.AOAllow, &Conditions.AODflt},
                              {&Conditions.IRAllow, &Conditions.IRDflt},   {&Conditions.ECAllow, &Conditions.ECDflt},
                              {&Conditions.MSTAllow, &Conditions.MSTDflt}, {&Conditions.HNCAllow, &Conditions.HNCDflt},
                              {&Conditions.CVAllow, &Conditions.CVDflt},   {&Conditions.SHDAllow, &Conditions.SHDDflt}};
    int number = 1;
    for (bool* const* pair : pairs) {
        const QString both = Piece(reply, u';', number++);
        *pair[0] = IsOne(Piece(both, u'^', 1));
        *pair[1] = IsOne(Piece(both, u'^', 2));
    }
}

void LoadSCDisplay(TStringList& Dest) {
    SetLines(Dest, CallLines(QStringLiteral("QLWJOV SCDIS"), {CurrentPatientDFN()}));
}

int AskJOVLevel(qint64 Location) {
    // The user is part of the key, with 0 standing for no user. A reply that is no number counts
    // as level 0 and is cached so.
    const qint64 duz = User ? User->DUZ() : 0;
    return Caches().AskJOV.Get({duz, Location}, [&] {
        return RemoteCallText(QStringLiteral("QLWJOV ASKJOV"), {duz, Location}).toInt();
    });
}

bool ForceJOVEntry(qint64 Location) {
    return Caches().Force.Get(Location, [&] {
        return IsOne(RemoteCallText(QStringLiteral("QLWJOV FORCE"), {User ? User->DUZ() : qint64(0), Location}));
    });
}

bool AlwaysCheckout(qint64 Location) {
    return Caches().AlwaysCheckout.Get(
        Location, [&] { return IsOne(RemoteCallText(QStringLiteral("QLWJOV ALWAYS CHECKOUT"), {Location})); });
}

bool IsNonCountLocation(qint64 Location) {
    return IsOne(RemoteCallText(QStringLiteral("QLWJOV1 NONCOUNT"), {Location}));
}

bool NoteSkipsEncounterPrompt(qint64 NoteIEN) {
    // Here "0" is the yes; an empty or any other reply gives false.
    return RemoteCallText(QStringLiteral("QLWJOV CXNOSHOW"), {NoteIEN}) == QStringLiteral("0");
}

void FetchDocumentParameters(qint64 DocIEN, qint64 Title, QString& Text) {
    // Without a note, "0" holds the first place so that the title stays the second parameter. With
    // a note, the title is not sent.
    const TRPCArgs params = DocIEN > 0 ? TRPCArgs{DocIEN} : TRPCArgs{QStringLiteral("0"), Title};
    Text = RemoteCallText(QStringLiteral("PEK GET DOCUMENT PARAMETERS"), params);
}

bool AutoSelectVisitType(qint64 Location) {
    return Caches().AutoVisitType.Get(
        Location, [&] { return IsOne(RemoteCallText(QStringLiteral("QLWJOV AUTO VISIT TYPE SELECT"), {Location})); });
}

void FetchDefaultProvider(qint64 Location, qint64 NoteIEN, QString& Text, TTBDateTime Date, qint64 Provider) {
    // The server takes the provider and date before the note, unlike this function's own
    // parameters; all are numbers, so a swap could go unnoticed.
    Text = RemoteCallText(QStringLiteral("PEK GET DEFAULT PROVIDER"), {Location, Provider, Date, NoteIEN});
}

bool IsActiveProvider(const QString& ProviderIEN, TTBDateTime Date) {
    const QString first =
        FirstLine(CallLines(QStringLiteral("QLWJOV ACTIVE PROV"), {ProviderIEN, FloatParamText(Date)}));
    bool isNumber = false;
    return first.toInt(&isNumber) == 1 && isNumber;
}

bool IsUserProvider(qint64 UserIEN, TTBDateTime Date) {
    return IsOne(RemoteCallText(QStringLiteral("PEK IS USER A PROVIDER?"), {UserIEN, Date}));
}

int CodeUsageFrequency(const QString& Code) {
    return IntegerReply(RemoteCallText(QStringLiteral("QLWLEX GETFREQ"), {Code}));
}

void LexiconCodeFor(qint64 LexIEN, int LexApp, QString& Code, TTBDateTime Date) {
    Code = Piece(RemoteCallText(QStringLiteral("QLWJOV LEXCODE"), {LexIEN, LexiconApplication(LexApp), Date}), u'^', 1);
}

void SearchLexicon(TStringList& Dest, const QString& Text, int LexApp, TTBDateTime Date, bool Extend, bool I10Active) {
    // All three conditions must hold for this call, which takes no application name. A diagnosis
    // search that is not extended still goes through the general one below.
    if (LexApp == kLexDiagnosis && Extend && I10Active) {
        SetLines(Dest, CallLines(QStringLiteral("QLWLEX GETI10DX"), {Text, Date}));
        return;
    }
    SetLines(Dest,
             CallLines(QStringLiteral("QLWJOV4 LEX"), {Text, LexiconApplication(LexApp), Date,
                                                       Extend ? QStringLiteral("1") : QStringLiteral("0"), true}));
}

// Loads the complete list of one kind, then strikes out what is excluded at Location. A Kind that
// is not in the table leaves Dest empty and costs no call.
void LoadAllItemsOfKind(TStringList& Dest, qint64 Location, int Kind) {
    struct TKindCall {
        const char* RPCName;
        // Sent with the location to name the kind whose exclusions are wanted; it is separate from
        // the Kind constants.
        int ExclusionType;
    };
    static const QHash<int, TKindCall> kinds = {{kItemsImmunization, {"QLWJOV GET IMMUNIZATION TYPE", 1}},
                                                {kItemsSkinTest, {"QLWJOV GET SKIN TEST TYPE", 2}},
                                                {kItemsEducation, {"QLWJOV GET EDUCATION TOPICS", 3}},
                                                {kItemsHealthFactor, {"QLWJOV GET HEALTH FACTORS TY", 4}},
                                                {kItemsExam, {"QLWJOV GET EXAM TYPE", 5}}};
    Dest.Clear();
    if (!kinds.contains(Kind))
        return;
    const TKindCall call = kinds.value(Kind);
    TRPCArgs params;
    // The parameters depend on the kind: the visit's date for these two, or 0.0 without a current
    // encounter, a fixed 1 for health factors, and none for the others.
    if (Kind == kItemsImmunization || Kind == kItemsSkinTest) {
        const TJOVData* visit = CurrentEncounterData();
        params = {visit ? visit->VisitDateTime() : 0.0};
    } else if (Kind == kItemsHealthFactor) {
        params = {1};
    }
    TQLStringList items;
    RemoteCallList(&items, QString::fromLatin1(call.RPCName), params);
    for (const QString& excluded : CallLines(QStringLiteral("QLWJOV GET EXCLUDED"), {Location, call.ExclusionType})) {
        // The number is piece 2 of an exclusion line but piece 1 of an item line.
        const QString ien = Piece(excluded, u'^', 2);
        const int at = items.IndexOfPiece(ien, u'^', 1);
        if (at >= 0)
            items.Delete(at);
        if (Kind != kItemsHealthFactor)
            continue;
        // For health factors an exclusion also takes the items that carry its number in piece 4:
        // excluding 12 removes "12^A" and "40^B^^12". The loop runs backwards because Delete
        // shifts the later items down.
        for (int i = items.Count() - 1; i >= 0; --i)
            if (Piece(items[i], u'^', 4) == ien)
                items.Delete(i);
    }
    // Dest is filled only now, so a call that raises above leaves it empty and not half filtered.
    Dest.AddStrings(items);
}

// This loader and the next read two different fields of the same file, .04 and .06.
void LoadCodeSet10(TStringList& Dest) {
    LoadCodeSet(Dest, QStringLiteral("9000010.11"), QStringLiteral(".04"));
}

void LoadCodeSet20(TStringList& Dest) {
    LoadCodeSet(Dest, QStringLiteral("9000010.11"), QStringLiteral(".06"));
}

void LoadCodeSet30(TStringList& Dest) {
    LoadCodeSet(Dest, QStringLiteral("9000010.12"), QStringLiteral(".04"));
}

void LoadCodeSet40(TStringList& Dest) {
    LoadCodeSet(Dest, QStringLiteral("9000010.16"), QStringLiteral(".06"));
}

void LoadCodeSet50(TStringList& Dest) {
    LoadCodeSet(Dest, QStringLiteral("9000010.23"), QStringLiteral(".04"));
}

void LoadCodeSet60(TStringList& Dest) {
    LoadCodeSet(Dest, QStringLiteral("9000010.13"), QStringLiteral(".04"));
}

// Answers whether at least one key has a CPT code, asking the server only about keys not yet
// known. Keys is changed on the way: those known as "0" are removed. With A known as "0" and B
// unknown, only B is sent and left in the list. A key known as "1" ends the search without a call,
// perhaps after some removals.
bool HasCPTForItems(TStringList& Keys) {
    QHash<QString, QString>& known = Caches().HasCPT;
    for (int i = Keys.Count() - 1; i >= 0; --i) {
        const auto cached = known.constFind(Keys[i]);
        if (cached == known.cend())
            continue;
        if (*cached == QStringLiteral("1"))
            return true;
        Keys.Delete(i);
    }
    // Every key was known and none had a code, so there is nothing left to ask.
    if (Keys.Count() == 0)
        return false;
    TDirectCall call(QStringLiteral("QLWJOV HASCPT"));
    for (int i = 0; i < Keys.Count(); ++i)
        call.ListEntry(0, QString::number(i + 1), Keys[i]);
    bool hasCPT = false;
    // The loop does not stop at the first "1", so that each answer is stored for later questions.
    // Answers are stored under the key as the server returns it, and it must equal the text sent
    // for a later lookup to find it.
    for (const QString& line : call.Call()) {
        const QString answer = Piece(line, u'=', 2);
        hasCPT = hasCPT || answer == QStringLiteral("1");
        known.insert(Piece(line, u'=', 1), answer);
    }
    return hasCPT;
}

bool GAFAllowed() {
    std::optional<bool>& allowed = Caches().GAFAllowed;
    // Asked at the first need; a no is remembered just like a yes.
    if (!allowed)
        allowed = IsOne(RemoteCallText(QStringLiteral("QLWJOV GAFOK"), {}));
    return *allowed;
}

bool GAFAllowedAt(qint64 Location) {
    // The general permission comes first, so the location is not asked about when GAF is off. The
    // answer for the location is not cached.
    return GAFAllowed() && IsOne(RemoteCallText(QStringLiteral("QLWJOV MHCLINIC"), {Location}));
}

QStringList LoadPastGAFScores(int Limit) {
    if (!GAFAllowed())
        return {};
    TDirectCall call(QStringLiteral("QLWJOV LOADGAF"));
    // Both values travel in the one list parameter, number 0, told apart by their quoted
    // subscripts.
    call.ListEntry(0, Quoted("DFN"), CurrentPatientDFN());
    call.ListEntry(0, Quoted("LIMIT"), QString::number(Limit));
    return call.Call();
}

bool SaveGAFScore(int Score, qint64 Staff, TTBDateTime Date) {
    // False covers both a user without GAF and a save the server did not confirm with "1", so
    // callers cannot tell them apart.
    if (!GAFAllowed())
        return false;
    TDirectCall call(QStringLiteral("QLWJOV SAVEGAF"));
    call.ListEntry(0, Quoted("DFN"), CurrentPatientDFN());
    call.ListEntry(0, Quoted("GAF"), QString::number(Score));
    call.ListEntry(0, Quoted("DATE"), FloatParamText(Date));
    call.ListEntry(0, Quoted("STAFF"), QString::number(Staff));
    return FirstLine(call.Call()) == QStringLiteral("1");
}

void GAFReferenceURL(QString& Text) {
    std::optional<QString>& url = Caches().GAFURL;
    // An empty address is kept as an answer too and is not asked for again.
    if (!url)
        url = RemoteCallText(QStringLiteral("QLWJOV GAFURL"), {});
    Text = *url;
}

bool SetEncounterFormLocation(qint64 Location) {
    // Stored even when it is 0, which clears the earlier location; the result only tells whether
    // there is one now.
    Caches().EncounterFormLocation = Location;
    return Location != 0;
}

qint64 EncounterFormLocation() {
    return Caches().EncounterFormLocation;
}

void ResetJOVRunCaches() {
    // Assigning a fresh object clears every cached answer and the encounter form location too,
    // which must be set again before LoadSCConditions can send it. The object itself stays in
    // place, so references from Caches() remain valid.
    Caches() = TCallCaches();
    ResetEncounterFormCaches();
    ShutdownCodeSets();
}
