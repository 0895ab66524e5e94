/*
 * Holds the encounter form's lists for one location and serves them by section. Server replies are
 * turned into flat lists in which a line starting with '^' opens a section and the lines up to the
 * next such line are its items. The section listings load the lists when the location has changed
 * and give each section's line number, which the item listings take to find the items. A second
 * cache holds modifiers and, for each procedure code asked about, which of them it allows; default
 * modifier codes on items are resolved against it and written back into the form lists.
 * ResetEncounterFormCaches empties all of this.
 */
#include "rJOVForms.h"

#include "CurrentEncounterData.h"
#include "JOVData.h"
#include "ReplyLines.h"
#include "rJOV.h"
#include "rServerDate.h"
#include "uCore.h"

#include "common/Pieces.h"
#include "common/QLStringList.h"
#include "common/TextHelpers.h"

#include <QList>
#include <cmath>
#include <optional>

namespace {

// Marks the lines of the modifier cache that describe a code instead of a modifier; both kinds
// share one list.
const QString kModifierEntry = QStringLiteral("<@>");

struct TFormLists {
    TQLStringList Diagnoses, Exams, HealthFactors, Immunizations, Education, Procedures, SkinTests, VisitTypes;
    TQLStringList VisitTypesByLocation;
    TQLStringList ProblemReply;
};

// What the lists were built for. The diagnoses have a key of their own.
struct TFormState {
    // The initial 0 differs from a real location, so the first section listing for one triggers
    // the load.
    qint64 LoadedLocation = 0;
    TTBDateTime LoadedDay = 0;
    QString LoadedPatient;
    bool LoadedForAll = false;
    bool ForceReload = false;
    // Empty means no answer is held, which no pair of location and day could express without risk
    // of a false match.
    std::optional<std::pair<qint64, TTBDateTime>> ByLocationKey;
};

TFormLists& Lists() {
    static TFormLists lists;
    return lists;
}

TFormState& State() {
    static TFormState state;
    return state;
}

TQLStringList& DxTextCache() {
    static TQLStringList cache;
    return cache;
}

// Lines may be appended but not sorted, inserted or removed singly: the code entries refer to
// modifiers by line number, and a shift would silently make them name other modifiers. Clearing
// the whole list is fine, since the entries go with it.
TQLStringList& ModifierCache() {
    static TQLStringList cache;
    return cache;
}

bool IsHeader(const QString& Line) {
    return Line.startsWith(u'^');
}

// The reply's header line goes, and blank lines: with no code they could never be saved, and
// the server refuses a save list holding one.
QStringList WithoutHeaderLine(QStringList Reply) {
    if (!Reply.isEmpty())
        Reply.removeFirst();
    Reply.removeAll(QString());
    return Reply;
}

// Items before any section get the nameless one.
QStringList FormLines(const QStringList& Reply) {
    // The nameless header added below gives leading items a section line; without one the section
    // listing would not mention them and they could not be reached.
    QStringList lines = WithoutHeaderLine(Reply);
    if (!lines.isEmpty() && !IsHeader(lines.first()))
        lines.prepend(QStringLiteral("^"));
    return lines;
}

TTBDateTime FormDay() {
    const TJOVData* visit = CurrentEncounterData();
    // For category 'E' the form is asked for as of the server's current day instead of the visit's
    // day; the floor drops the time.
    if (visit && visit->VisitCategory() == u'E')
        return std::floor(FetchServerNow());
    return CurrentVisitDay();
}

// The diagnoses as built for one location, day, patient and mode, not yet in the list.
struct TDiagnosisBuild {
    QStringList Lines;
    QStringList ProblemReply;
    QString Patient;
    bool ForAll = false;
};

// The current patient's active problems as diagnosis lines under their own header; none
// without problems. Problems the ICD-9 coding cannot carry are left out.
QStringList ProblemSection(const QStringList& Reply) {
    if (Reply.isEmpty())
        return {};
    // Without an encounter the coding system is empty and no problem is left out.
    const QString codeSystem = Piece(Encounter ? Encounter->GetICDVersion() : QString(), u'^', 1);
    QStringList section{QStringLiteral("^Problem List Items")};
    // Starts at 1 because the first line of the reply is its header, not a problem.
    for (qsizetype i = 1; i < Reply.size(); ++i) {
        const QString& line = Reply[i];
        if (codeSystem == QStringLiteral("ICD") &&
            (Piece(line, u'^', 3) == QStringLiteral("799.9") || Piece(line, u'^', 13) == QStringLiteral("#")))
            continue;
        // Rearranges the problem into the layout of a diagnosis line: pieces 3, 2, 13, 1 and 14
        // become 1 to 5. A problem with 55, Asthma and 493.90 in its first three pieces, nothing
        // in piece 13 and X in piece 14 becomes "493.90^Asthma^^55^X".
        section += Piece(line, u'^', 3) + u'^' + Piece(line, u'^', 2) + u'^' + Piece(line, u'^', 13) + u'^' +
                   Piece(line, u'^', 1) + u'^' + Piece(line, u'^', 14);
    }
    return section;
}

// The form's header line goes before the problems are put in front, so the problems keep theirs.
TDiagnosisBuild DiagnosesOf(const QStringList& Form, const QStringList& Problems) {
    TDiagnosisBuild build;
    // Patient and mode are noted with the lines, so that KeepDiagnoses stamps the state with what
    // the list was built from.
    build.Patient = CurrentPatientDFN();
    build.ForAll = ForAllPatients;
    if (!build.ForAll) {
        build.ProblemReply = Problems;
        build.Lines = ProblemSection(Problems);
    }
    build.Lines += WithoutHeaderLine(Form);
    if (!build.Lines.isEmpty() && !IsHeader(build.Lines.first()))
        build.Lines.prepend(QStringLiteral("^"));
    return build;
}

// The patient's problems are asked only when the group is not edited for all patients at once.
void FetchDiagnosisReplies(TEncounterFormReplies& Replies, qint64 Location, TTBDateTime Day) {
    Replies.Diagnoses = TryCallLines(QStringLiteral("QLWJOV DIAG"), {Location, Day});
    if (!ForAllPatients)
        Replies.Problems = CallLines(QStringLiteral("QLWJOV ACTPROB"), {CurrentPatientDFN(), Day});
}

void KeepDiagnoses(const TDiagnosisBuild& Build) {
    SetLines(Lists().Diagnoses, Build.Lines);
    // In all-patients mode no problems were asked for, so the earlier problem reply is left alone
    // instead of being overwritten with nothing.
    if (!Build.ForAll)
        SetLines(Lists().ProblemReply, Build.ProblemReply);
    State().LoadedPatient = Build.Patient;
    State().LoadedForAll = Build.ForAll;
}

// Appends "line number^name^display name" for each header. The lines "^", "A^x", "^Chest" give
// "0^^<No Section Name>" and "2^Chest^Chest". The number is what the item listings expect as
// SectionIndex, and it holds until the list is rebuilt.
void ListSections(TStringList& Dest, const TStringList& List) {
    for (int i = 0; i < List.Count(); ++i) {
        if (!IsHeader(List[i]))
            continue;
        const QString name = Piece(List[i], u'^', 2);
        Dest.Add(QString::number(i) + u'^' + name + u'^' +
                 (name.isEmpty() ? QStringLiteral("<No Section Name>") : name));
    }
}

void ListSectionsLoaded(TStringList& Dest, const TStringList& List) {
    // List refers to one of the static lists, which the load refills in place, so the listing
    // below sees the new lines.
    if (State().LoadedLocation != EncounterFormLocation())
        LoadEncounterFormLists();
    ListSections(Dest, List);
}

template <typename Format>
void ListItems(TStringList& Dest, const TStringList& List, int SectionIndex, Format LineOf) {
    // Unlike the section listing this replaces what Dest held. A header followed directly by
    // another header, or an index at or past the last line, gives an empty Dest.
    Dest.Clear();
    for (int i = SectionIndex + 1; i < List.Count() && !IsHeader(List[i]); ++i)
        Dest.Add(LineOf(List[i], i));
}

// These kinds carry no modifiers to resolve, so their items do without the form line number that
// visit types and procedures get.
void ListNamedItems(TStringList& Dest, const TStringList& List, int SectionIndex) {
    ListItems(Dest, List, SectionIndex, [](const QString& Line, int) { return Pieces(Line, u'^', 1, 2); });
}

// The visit's day comes first, then the day of the encounter if it has a date, and the server's
// today as the last resort.
TTBDateTime ModifierDate() {
    if (CurrentEncounterData())
        return CurrentVisitDay();
    if (Encounter && Encounter->DateTime() > 0)
        return std::floor(Encounter->DateTime());
    return FetchServerToday();
}

QString NormalisedModifier(QString Line) {
    SetPiece(Line, u'^', 2, ToMixedCase(Piece(Line, u'^', 2).trimmed()));
    return Line;
}

// The modifier lines: an entry's first piece begins "<@>", never a number.
int ModifierLineOf(const QString& ModifierIEN) {
    return ModifierCache().IndexOfPiece(ModifierIEN, u'^', 1);
}

// "<@>99213;2;^4^7^" gives 4 and 7; skipping empty parts drops the carets at both ends. The
// numbers are lines of the modifier cache.
QList<int> EntryIndexes(const QString& Entry) {
    QList<int> indexes;
    for (const QString& index : Piece(Entry, u';', 3).split(u'^', Qt::SkipEmptyParts))
        indexes += index.toInt();
    return indexes;
}

// Where an item line keeps its default modifier codes, the flag that they became IENs, and
// its line in the form list.
struct TModifierPieces {
    int Modifiers, Resolved, FormLine;
};

// The item's default modifier codes become the IENs of modifiers its code allows, once; the
// form's line keeps them in pieces 12 and 13, so later listings carry them resolved.
void ResolveModifiers(TStringList& Items, int Index, TModifierPieces At, TQLStringList& Form,
                      QString& ModifierIENs) {
    QString item = Items[Index];
    // The flag means the piece already holds IENs; matching them again as codes would lose them.
    if (Piece(item, u'^', At.Resolved) == QStringLiteral("1")) {
        ModifierIENs = Piece(item, u'^', At.Modifiers);
        return;
    }
    // Must come before the walk over the cache, as it may append the modifiers the loop below has
    // to find.
    const QList<int> allowed = EntryIndexes(CodeModifiers(Piece(item, u'^', 1)));
    const TQLStringList& cache = ModifierCache();
    ModifierIENs.clear();
    for (const QString& code : Piece(item, u'^', At.Modifiers).split(u';', Qt::SkipEmptyParts)) {
        for (int i = 0; i < cache.Count(); ++i) {
            // The allowed test also keeps code entries out of the match: "<@>99213;2;^4^7^" has 7
            // as its third piece and would otherwise pass for a modifier with code 7. A default
            // code that the procedure code does not allow is dropped. With 25 allowed under IEN 3
            // and 59 not allowed, "25;59" becomes "3;".
            if (Piece(cache[i], u'^', 3) == code && allowed.contains(i)) {
                ModifierIENs += Piece(cache[i], u'^', 1) + u';';
                break;
            }
        }
    }
    SetPiece(item, u'^', At.Modifiers, ModifierIENs);
    // Set even when nothing matched, so an empty result is final too and is not worked out again.
    SetPiece(item, u'^', At.Resolved, QStringLiteral("1"));
    Items.SetStrings(Index, item);
    bool isIndex = false;
    // An item without a usable line number is resolved by itself and leaves the form list
    // untouched. The number refers to the list as it was when the item was listed, so it is good
    // only until that list is rebuilt.
    const int line = Piece(item, u'^', At.FormLine).toInt(&isIndex);
    if (isIndex && line >= 0 && line < Form.Count()) {
        Form.SetStrPiece(line, 12, ModifierIENs);
        Form.SetStrPiece(line, 13, QStringLiteral("1"));
    }
}

} // namespace

void LoadEncounterFormLists() {
    const qint64 location = EncounterFormLocation();
    const TTBDateTime day = FormDay();
    // All replies are gathered before any list is replaced, so a call that raises halfway leaves
    // the old lists together with the state that describes them.
    TEncounterFormReplies replies;
    FetchDiagnosisReplies(replies, location, day);
    replies.VisitTypes = CallLines(QStringLiteral("QLWJOV VISIT"), {location, day});
    replies.Procedures = CallLines(QStringLiteral("QLWJOV PROC"), {location, day});
    replies.Immunizations = CallLines(QStringLiteral("QLWJOV IMM"), {location});
    replies.SkinTests = CallLines(QStringLiteral("QLWJOV SK"), {location});
    replies.Education = CallLines(QStringLiteral("QLWJOV PED"), {location});
    replies.HealthFactors = CallLines(QStringLiteral("QLWJOV HF"), {location});
    replies.Exams = CallLines(QStringLiteral("QLWJOV XAM"), {location});
    LoadEncounterFormReplies(replies, location, day);
}

// Also takes replies fetched elsewhere. Location and Day must be those the replies were asked
// with, and the problems must belong to the current patient under the current all-patients mode,
// because DiagnosesOf records these two from the globals.
void LoadEncounterFormReplies(const TEncounterFormReplies& Replies, qint64 Location, TTBDateTime Day) {
    TFormLists& lists = Lists();
    KeepDiagnoses(DiagnosesOf(Replies.Diagnoses, Replies.Problems));
    SetLines(lists.VisitTypes, FormLines(Replies.VisitTypes));
    SetLines(lists.Procedures, FormLines(Replies.Procedures));
    SetLines(lists.Immunizations, FormLines(Replies.Immunizations));
    SetLines(lists.SkinTests, FormLines(Replies.SkinTests));
    SetLines(lists.Education, FormLines(Replies.Education));
    SetLines(lists.HealthFactors, FormLines(Replies.HealthFactors));
    SetLines(lists.Exams, FormLines(Replies.Exams));
    // Set after the lists are filled: from here on ListSectionsLoaded takes them as belonging to
    // this location.
    State().LoadedLocation = Location;
    State().LoadedDay = Day;
}

void ListVisitTypeSections(TStringList& Dest) {
    ListSectionsLoaded(Dest, Lists().VisitTypes);
}

void ListProcedureSections(TStringList& Dest) {
    ListSectionsLoaded(Dest, Lists().Procedures);
}

void ListImmunizationSections(TStringList& Dest) {
    ListSectionsLoaded(Dest, Lists().Immunizations);
}

void ListSkinTestSections(TStringList& Dest) {
    ListSectionsLoaded(Dest, Lists().SkinTests);
}

void ListEducationSections(TStringList& Dest) {
    ListSectionsLoaded(Dest, Lists().Education);
}

void ListHealthFactorSections(TStringList& Dest) {
    ListSectionsLoaded(Dest, Lists().HealthFactors);
}

void ListExamSections(TStringList& Dest) {
    ListSectionsLoaded(Dest, Lists().Exams);
}

void ListDiagnosisSections(TStringList& Dest) {
    TFormState& state = State();
    // Diagnoses depend on more than the location, since the patient's problems are mixed in. A
    // change of patient or of the all-patients mode therefore rebuilds this list while the others
    // stay.
    if (state.LoadedLocation != EncounterFormLocation() || state.LoadedPatient != CurrentPatientDFN() ||
        state.LoadedDay != CurrentVisitDay() || state.LoadedForAll != ForAllPatients || state.ForceReload)
        ReloadDiagnosisList();
    // A forced reload counts once. If the reload raises, this line is not reached and the request
    // stands for the next listing.
    state.ForceReload = false;
    ListSections(Dest, Lists().Diagnoses);
}

void ListVisitTypesOfSection(TStringList& Dest, int SectionIndex) {
    // Gives code^name^first part^second part^code^modifiers^resolved flag^form line.
    // ResolveVisitTypeModifiers relies on these positions.
    ListItems(Dest, Lists().VisitTypes, SectionIndex, [](const QString& Line, int Index) {
        return Pieces(Line, u'^', 1, 2) + u'^' + SplitVisitTypeName(Piece(Line, u'^', 2)) + u'^' +
               Piece(Line, u'^', 1) + u'^' + Piece(Line, u'^', 12) + u'^' + Piece(Line, u'^', 13) + u'^' +
               QString::number(Index);
    });
}

void ListDiagnosesOfSection(TStringList& Dest, int SectionIndex) {
    ListItems(Dest, Lists().Diagnoses, SectionIndex, [](const QString& Line, int) {
        const QString flag = Piece(Line, u'^', 3);
        // Either sign in the flag puts "#  " before the name: "R05^Cough^#^55^X" is listed as
        // "R05^#  Cough^R05^#^55^X".
        const bool inactive = flag.contains(u'#') || flag.contains(u'$');
        const QString name = (inactive ? QStringLiteral("#  ") : QString()) + Piece(Line, u'^', 2);
        return Piece(Line, u'^', 1) + u'^' + name + u'^' + Piece(Line, u'^', 1) + u'^' + flag + u'^' +
               Piece(Line, u'^', 4) + u'^' + Piece(Line, u'^', 5);
    });
}

void ListProceduresOfSection(TStringList& Dest, int SectionIndex) {
    // Gives code^name^code^modifiers^resolved flag^form line; ResolveProcedureModifiers relies on
    // these positions.
    ListItems(Dest, Lists().Procedures, SectionIndex, [](const QString& Line, int Index) {
        return Pieces(Line, u'^', 1, 2) + u'^' + Piece(Line, u'^', 1) + u'^' + Piece(Line, u'^', 12) + u'^' +
               Piece(Line, u'^', 13) + u'^' + QString::number(Index);
    });
}

void ListImmunizationsOfSection(TStringList& Dest, int SectionIndex) {
    ListNamedItems(Dest, Lists().Immunizations, SectionIndex);
}

void ListSkinTestsOfSection(TStringList& Dest, int SectionIndex) {
    ListNamedItems(Dest, Lists().SkinTests, SectionIndex);
}

void ListEducationOfSection(TStringList& Dest, int SectionIndex) {
    ListNamedItems(Dest, Lists().Education, SectionIndex);
}

void ListHealthFactorsOfSection(TStringList& Dest, int SectionIndex) {
    ListNamedItems(Dest, Lists().HealthFactors, SectionIndex);
}

void ListExamsOfSection(TStringList& Dest, int SectionIndex) {
    ListNamedItems(Dest, Lists().Exams, SectionIndex);
}

// Splits when the twentieth character is a space: "Office visit" padded with eight spaces and
// followed by "Brief" gives "Office visit^Brief". Otherwise the whole text is the first part and
// the second is empty. The result has a caret in both cases, which keeps the later pieces of a
// listed visit type in place.
QString SplitVisitTypeName(const QString& Text) {
    constexpr int kFirstPart = 20;
    if (Text.size() >= kFirstPart && Text.at(kFirstPart - 1) == u' ')
        return Text.left(kFirstPart).trimmed() + u'^' + Text.mid(kFirstPart).trimmed();
    return Text.trimmed() + u'^';
}

// Leaves LoadedLocation alone, because that also vouches for the other lists: setting it here
// would stop ListSectionsLoaded from loading them for a new location.
void ReloadDiagnosisList() {
    TEncounterFormReplies replies;
    FetchDiagnosisReplies(replies, EncounterFormLocation(), FormDay());
    KeepDiagnoses(DiagnosesOf(replies.Diagnoses, replies.Problems));
}

void UpdateDiagnosisFormLine(const QString& Line, int Index) {
    TQLStringList& diagnoses = Lists().Diagnoses;
    const int at = Index + 1;
    if (at < 1 || at >= diagnoses.Count() || IsHeader(diagnoses[at]))
        return;
    // Line has the layout ListDiagnosesOfSection gives, so its pieces 5 and 6 go back to 4 and 5.
    // The flag in piece 3 is emptied, and later listings add no "#" for it.
    diagnoses.SetStrings(at, Pieces(Line, u'^', 1, 2) + QStringLiteral("^^") + Piece(Line, u'^', 5) + u'^' +
                                 Piece(Line, u'^', 6));
}

void SetForceDiagnosisReload(bool Value) {
    State().ForceReload = Value;
}

void ListVisitTypesByLocation(TStringList& Dest, qint64 Location, TTBDateTime Date) {
    // Without the floor, two times on the same day would count as different questions.
    const TTBDateTime day = std::floor(Date);
    TFormState& state = State();
    TQLStringList& cached = Lists().VisitTypesByLocation;
    if (state.ByLocationKey && *state.ByLocationKey == std::make_pair(Location, day)) {
        SetLines(Dest, cached.ToQStringList());
        return;
    }
    // The kept lines go with their key, so a later question for that key asks again.
    cached.Clear();
    state.ByLocationKey.reset();
    // Nothing is asked for location 0, and Dest stays as it came.
    if (Location == 0)
        return;
    QString section;
    QStringList lines;
    for (const QString& line : CallLines(QStringLiteral("QLWJOV VISIT"), {Location, day})) {
        // A header is not listed itself but names the section of the items after it: "^New" and
        // "99201^Brief" give "99201^New^Brief". Items before the first header get an empty
        // section.
        if (IsHeader(line))
            section = Piece(line, u'^', 2);
        else
            lines += Piece(line, u'^', 1) + u'^' + section + u'^' + Piece(line, u'^', 2);
    }
    SetLines(cached, lines);
    state.ByLocationKey = std::make_pair(Location, day);
    SetLines(Dest, lines);
}

void DiagnosisDisplayText(const QString& Narrative, const QString& Code, QString& Text) {
    TQLStringList& cache = DxTextCache();
    const int held = cache.IndexOfPieces({Code, Narrative});
    if (held >= 0) {
        Text = Piece(cache[held], u'^', 3);
        return;
    }
    const QStringList reply = CallLines(QStringLiteral("QLWJOV GET DX TEXT"), {Narrative, Code});
    Text = reply.isEmpty() ? QString() : reply.first();
    // An empty text is kept as well, so the same question is not sent again.
    cache.Add(Code + u'^' + Narrative + u'^' + Text);
}

// Returns a line of the modifier cache, not an IEN. The modifier is fetched and appended when it
// is not there yet.
int ModifierIndex(const QString& ModifierIEN) {
    const int held = ModifierLineOf(ModifierIEN);
    if (held >= 0)
        return held;
    const QStringList reply = CallLines(QStringLiteral("QLWJOV GETMOD"), {ModifierIEN, ModifierDate()});
    // An unknown modifier is not kept: it would be a blank row in every modifier list.
    if (reply.isEmpty() || reply.first().isEmpty())
        return -1;
    return ModifierCache().Add(NormalisedModifier(reply.first()));
}

// Returns the code's entry, "<@>code;count;^line^line^", after making sure that the modifiers it
// refers to are in the cache. A code without modifiers gets "<@>code;0;^", which is kept too and
// saves asking again.
QString CodeModifiers(const QString& Code) {
    TQLStringList& cache = ModifierCache();
    const QString name = kModifierEntry + Code;
    for (int i = 0; i < cache.Count(); ++i)
        if (Piece(cache[i], u';', 1) == name)
            return cache[i];
    const QStringList reply = CallLines(QStringLiteral("QLWJOV CPTMODS"), {Code, CurrentVisitDay()});
    QString indexes;
    for (const QString& line : reply) {
        // Reusing the held line keeps a modifier at one line number across codes;
        // ListCommonModifiers compares these numbers and would miss a modifier held twice.
        int at = ModifierLineOf(Piece(line, u'^', 1));
        if (at < 0)
            at = cache.Add(NormalisedModifier(line));
        indexes += QString::number(at) + u'^';
    }
    const QString entry = name + u';' + QString::number(reply.size()) + QStringLiteral(";^") + indexes;
    cache.Add(entry);
    return entry;
}

QString ModifierName(const QString& ModifierIEN) {
    const int at = ModifierIndex(ModifierIEN);
    return at < 0 ? QString() : Piece(ModifierCache()[at], u'^', 2);
}

QString ModifierCode(const QString& ModifierIEN) {
    const int at = ModifierIndex(ModifierIEN);
    return at < 0 ? QString() : Piece(ModifierCache()[at], u'^', 3);
}

void ListCommonModifiers(TStringList& Dest, const QString& Codes, const QString& ModifierIENs) {
    QList<QList<int>> sets;
    for (const QString& code : Codes.split(u'^', Qt::SkipEmptyParts))
        sets += EntryIndexes(CodeModifiers(code));
    QList<int> common;
    if (!sets.isEmpty()) {
        for (int index : sets.first()) {
            bool inEvery = true;
            for (qsizetype i = 1; i < sets.size() && inEvery; ++i)
                inEvery = sets[i].contains(index);
            if (inEvery)
                common += index;
        }
    }
    // Modifiers already chosen are added even if the codes do not share them, so that they stay
    // visible in the list. Pieces that are not a positive number are skipped.
    for (const QString& ien : ModifierIENs.split(u';', Qt::SkipEmptyParts)) {
        if (ien.toLongLong() <= 0)
            continue;
        const int at = ModifierIndex(ien);
        if (at >= 0 && !common.contains(at))
            common += at;
    }
    QStringList lines;
    // Numbers are turned into text last; the lookups above may append to the cache, which leaves
    // earlier line numbers valid.
    for (int index : common)
        lines += ModifierCache()[index];
    SetLines(Dest, lines);
}

void ResolveProcedureModifiers(TStringList& Items, int Index, QString& ModifierIENs) {
    // Pieces 4, 5 and 6 of a line from ListProceduresOfSection: modifiers, resolved flag, form
    // line.
    ResolveModifiers(Items, Index, {4, 5, 6}, Lists().Procedures, ModifierIENs);
}

void ResolveVisitTypeModifiers(TStringList& Items, int Index, QString& ModifierIENs) {
    // Two places further on than for procedures, because SplitVisitTypeName puts two pieces before
    // the repeated code.
    ResolveModifiers(Items, Index, {6, 7, 8}, Lists().VisitTypes, ModifierIENs);
}

void ResetEncounterFormCaches() {
    TFormLists& lists = Lists();
    // The lists are named one by one, so a list added to TFormLists must be added here or it
    // outlives the run.
    for (TQLStringList* list :
         {&lists.Diagnoses, &lists.Exams, &lists.HealthFactors, &lists.Immunizations, &lists.Education,
          &lists.Procedures, &lists.SkinTests, &lists.VisitTypes, &lists.VisitTypesByLocation, &lists.ProblemReply})
        list->Clear();
    // Goes together with the lists: a location left standing here would make the emptied lists
    // pass for loaded.
    State() = TFormState();
    DxTextCache().Clear();
    ModifierCache().Clear();
}
