/*
 * Holds all that is recorded for one encounter and works out what has to be sent of it. Lists from
 * a form or another source come in through the Set methods, which share MergeItems: it matches
 * source items with own ones, marks what is gone with FDelete and what is new or different with
 * FSend. Deleted items stay in their lists as marks, so code that reads the lists has to look at
 * FDelete. The Copy methods hand out new objects without the deleted ones. JOVDataText turns the
 * whole into readable text.
 */
#include "JOVData.h"

#include "rJOV.h"
#include "rServerDate.h"
#include "uCore.h"

#include "common/Pieces.h"
#include "net/RPCMarshalling.h"

#include <algorithm>
#include <type_traits>

// Filled from outside this layer; CPTRequired answers false while it is empty.
std::function<bool(TJOVData& Data)> JOVDataNeedsCodes;

namespace {

template <class T>
void CopyItems(const TJOVItems<T>& Items, IJOVItemSink& Dest) {
    for (const auto& item : Items) {
        if (item->FDelete)
            continue;
        auto copy = std::make_unique<T>();
        copy->Assign(item.get());
        // The line is made before the call because the order in which arguments are evaluated is
        // open, and the copy may already have been moved away.
        const QString line = copy->ItemStr();
        Dest.AddItem(line, std::move(copy));
    }
}

// Appends to Dest without emptying it, so the caller clears it first, as CopyJOVData does.
template <class T>
void CopyItems(const TJOVItems<T>& Items, TJOVItems<T>& Dest) {
    for (const auto& item : Items) {
        if (item->FDelete)
            continue;
        auto copy = std::make_unique<T>();
        copy->Assign(item.get());
        Dest.push_back(std::move(copy));
    }
}

// Takes the objects attached to the strings. Entries with no object, or with one of another class,
// are passed over; the pointers stay owned by whoever owns them in Src.
template <class T>
std::vector<T*> SourceItems(const TStringList& Src) {
    std::vector<T*> items;
    for (int i = 0; i < Src.Count(); ++i)
        if (auto* item = dynamic_cast<T*>(Src.Objects(i)))
            items.push_back(item);
    return items;
}

// Makes an empty value and "@" equal, so the comparison that follows sees no change between them.
// Both sides are written, the source item too.
void NormaliseNoValue(QString& A, QString& B) {
    if (A.isEmpty())
        A = QStringLiteral("@");
    if (B.isEmpty())
        B = QStringLiteral("@");
}

// A diagnosis added to the problem list comes back from the lexicon with its narrative changed.
bool MatchesProblemAddition(const TJOVDiag& Own, const TJOVDiag& Src) {
    // All four conditions are needed. A line such as POV+^^^Pain (SNOMED)^^^1 passes the three on
    // the text, and the codes must then be equal as well.
    const QString line = Src.DelimitedStr();
    return Piece(line, u'^', 1) == QStringLiteral("POV+") && Piece(line, u'^', 7) == QStringLiteral("1") &&
           Src.Code == Own.Code && Piece(line, u'^', 4).contains(QStringLiteral("SNOMED"));
}

// Decides whether an own item is still in the source. For diagnoses it is wider than FindOwn, so
// that a diagnosis whose narrative was changed is not marked as deleted.
template <class T>
bool Matches(const T& Own, const T& Src) {
    if constexpr (std::is_same_v<T, TJOVDiag>)
        return (Own.Match(Src) && Own.MatchProvider(Src)) || MatchesProblemAddition(Own, Src);
    else
        return Own.Match(Src) && Own.MatchProvider(Src);
}

template <class T>
T* FindOwn(TJOVItems<T>& Own, const T& Src) {
    for (const auto& item : Own) {
        // Both sides of this conditional are compiled for each T, so an item class needs MatchPOV
        // as well as Match. The first match in the list wins; a live procedure is therefore met
        // before the deletion copy that SetProcedures appends behind it.
        const bool found = std::is_same_v<T, TJOVDiag> ? item->MatchPOV(Src) && item->MatchProvider(Src)
                                                       : item->Match(Src) && item->MatchProvider(Src);
        if (found)
            return item.get();
    }
    return nullptr;
}

// Steps 1 to 4 of every merge; Change compares a found item with its source, takes the fields
// when they differ and says whether they did. Returns the own items the source touched, in its
// order.
template <class T, class TChange>
std::vector<T*> MergeItems(TJOVItems<T>& Own, const TStringList& Src, bool FromForm, TChange Change) {
    const std::vector<T*> sources = SourceItems<T>(Src);
    // Only a form hands over the complete list, so only then does a missing item mean a deletion.
    // It is marked and kept, since erasing it would leave nothing to send. Other sources just add
    // and update.
    if (FromForm)
        for (const auto& item : Own) {
            const bool kept = std::any_of(sources.begin(), sources.end(), [&](T* src) { return Matches(*item, *src); });
            if (!kept) {
                item->FDelete = true;
                item->FSend = true;
            }
        }
    std::vector<T*> touched;
    for (T* src : sources) {
        // Items added earlier in this loop are searched too, so a source item that matches one of
        // them updates it instead of adding a second.
        T* own = FindOwn(Own, *src);
        if (!own) {
            auto added = std::make_unique<T>();
            added->Assign(src);
            added->FSend = true;
            if constexpr (std::is_same_v<T, TJOVHealth>)
                added->SetGecRem(src->GecRem());
            // The address is taken before the move. It stays good when the vector grows, because
            // the vector holds pointers and not the items.
            own = added.get();
            Own.push_back(std::move(added));
        } else if (Change(*own, *src)) {
            // Only raised here: an item without differences keeps the mark it had, so one still
            // waiting to be sent is not forgotten.
            own->FSend = true;
        }
        touched.push_back(own);
    }
    return touched;
}

} // namespace

// Both objects are made here and afterwards only changed in place, which is why the other methods
// use them without a null check.
TJOVData::TJOVData() : FVisitType(std::make_unique<TJOVProc>()), FProviders(std::make_unique<TJOVProviderList>()) {}

TJOVData::~TJOVData() = default;

void TJOVData::Clear() {
    FEncDateTime = 0;
    FNoteDateTime = 0;
    FEncLocation = 0;
    FEncSvcCat = u'A';
    FEncInpatient = false;
    FProblemAdded = false;
    FEncUseCurr = false;
    FStandAlone = false;
    FStandAloneLoaded = false;
    FParent.clear();
    FHistoricalLocation.clear();
    // -1 stands for no answer, which is what Empty tests for; 0 and 1 are answers.
    for (int* answer : {&FSCRelated, &FAORelated, &FIRRelated, &FECRelated, &FMSTRelated, &FHNCRelated, &FCVRelated,
                        &FSHADRelated, &FVRRelated})
        *answer = -1;
    FDiagnoses.clear();
    FProcedures.clear();
    FImmunizations.clear();
    FSkinTests.clear();
    FPatientEds.clear();
    FHealthFactors.clear();
    FGenFindings.clear();
    fExams.clear();
    FVisitType->Clear();
    FProviders->Clear();
    FSCChanged = false;
    FNoteIEN = 0;
    FNoteTitle = 0;
    fPatientName.clear();
    FUpdated = false;
}

// Setting the same answer again does not count as a change. FSCChanged alone is enough for HasData
// to report data.
void TJOVData::SetAnswer(int& Answer, int Value) {
    if (Answer == Value)
        return;
    Answer = Value;
    FSCChanged = true;
}

void TJOVData::SetUseEncounter(bool Value) {
    FEncUseCurr = Value;
    // Takes a copy of the current encounter's values; later changes there are not followed until
    // this is called again. Marking FStandAlone as loaded keeps StandAlone() from asking for the
    // visit count.
    if (Value) {
        FEncDateTime = Encounter->DateTime();
        FEncLocation = Encounter->Location();
        FEncSvcCat = Encounter->VisitCategory();
        FStandAlone = Encounter->StandAlone();
        FStandAloneLoaded = true;
        FEncInpatient = Patient && Patient->Inpatient();
    } else {
        FEncDateTime = 0;
        FEncLocation = 0;
        FStandAlone = false;
        FStandAloneLoaded = false;
        FProviders->SetPrimaryIdx(-1);
        FEncSvcCat = u'A';
        FEncInpatient = false;
    }
    // Runs in both cases, so dropping the encounter passes on location 0.
    SetEncounterFormLocation(FEncLocation);
}

void TJOVData::SetVisitType(const TJOVProc& Value) {
    if (FVisitType->Match(Value) && FVisitType->Modifiers == Value.Modifiers)
        return;
    // The visit type being replaced goes into the procedures as a deletion. With code A set and B
    // coming in, the list gains A marked FDelete and FSend, and FVisitType becomes B. A visit type
    // without a code leaves nothing to delete.
    if (!FVisitType->Code.isEmpty()) {
        auto old = std::make_unique<TJOVProc>();
        old->Assign(FVisitType.get());
        old->FDelete = true;
        old->FSend = true;
        FProcedures.push_back(std::move(old));
    }
    FVisitType->Assign(&Value);
    // Set after Assign, which may have brought another quantity from Value.
    FVisitType->Quantity = 1;
    FVisitType->FSend = true;
}

void TJOVData::CopyDiagnoses(IJOVItemSink& Dest) const { CopyItems(FDiagnoses, Dest); }
void TJOVData::CopyProcedures(IJOVItemSink& Dest) const { CopyItems(FProcedures, Dest); }
void TJOVData::CopyImmunizations(IJOVItemSink& Dest) const { CopyItems(FImmunizations, Dest); }
void TJOVData::CopySkinTests(IJOVItemSink& Dest) const { CopyItems(FSkinTests, Dest); }
void TJOVData::CopyPatientEds(IJOVItemSink& Dest) const { CopyItems(FPatientEds, Dest); }
void TJOVData::CopyHealthFactors(IJOVItemSink& Dest) const { CopyItems(FHealthFactors, Dest); }
void TJOVData::CopyExams(IJOVItemSink& Dest) const { CopyItems(fExams, Dest); }
void TJOVData::CopyGenFindings(IJOVItemSink& Dest) const { CopyItems(FGenFindings, Dest); }

void TJOVData::SetDiagnoses(const TStringList& Src, bool FromForm) {
    const std::vector<TJOVDiag*> touched = MergeItems(FDiagnoses, Src, FromForm, [](TJOVDiag& own, TJOVDiag& src) {
        // These four fields decide whether a matched diagnosis has changed; a new field that must
        // reach the server belongs both in this test and in the assignments below.
        if (own.Primary == src.Primary && own.Comment() == src.Comment() && own.AddProb == src.AddProb &&
            own.Narrative == src.Narrative)
            return false;
        own.Primary = src.Primary;
        own.SetComment(src.Comment());
        own.AddProb = src.AddProb;
        own.Narrative = src.Narrative;
        return true;
    });
    // The first primary diagnosis in the source's order wins. If A was primary and the source
    // brings B as primary, A loses the mark and is sent again, even when the source does not
    // mention A. A source without a primary one leaves the marks as they are.
    TJOVDiag* primary = nullptr;
    for (TJOVDiag* item : touched) {
        if (!primary && item->Primary)
            primary = item;
        // Only raised here; Clear lowers it.
        if (item->AddProb)
            FProblemAdded = true;
    }
    if (!primary)
        return;
    for (const auto& item : FDiagnoses)
        if (item.get() != primary && item->Primary) {
            item->Primary = false;
            item->FSend = true;
        }
}

void TJOVData::SetProcedures(const TStringList& Src, bool FromForm) {
    MergeItems(FProcedures, Src, FromForm, [this](TJOVProc& own, TJOVProc& src) {
        if (own.Quantity == src.Quantity && own.ProcProvider == src.ProcProvider && own.Comment() == src.Comment() &&
            own.Modifiers == src.Modifiers)
            return false;
        // The server deletes the old procedure and adds the changed one.
        auto old = std::make_unique<TJOVProc>();
        // Copied before own takes the new values, so the deletion carries the old ones.
        old->Assign(&own);
        old->FDelete = true;
        old->FSend = true;
        // This adds to the list MergeItems is working on. It is harmless because own refers to the
        // item itself and not to a place in the vector, and MergeItems does not iterate over the
        // list at this point.
        FProcedures.push_back(std::move(old));
        own.Quantity = src.Quantity;
        own.ProcProvider = src.ProcProvider;
        own.SetComment(src.Comment());
        own.Modifiers = src.Modifiers;
        return true;
    });
}

void TJOVData::SetImmunizations(const TStringList& Src, bool FromForm) {
    MergeItems(FImmunizations, Src, FromForm, [](TJOVImm& own, TJOVImm& src) {
        // Must come before the comparison: an own Series of "" against "@" would otherwise look
        // like a change and be sent.
        NormaliseNoValue(own.Series, src.Series);
        NormaliseNoValue(own.Reaction, src.Reaction);
        if (own.Series == src.Series && own.Reaction == src.Reaction && own.Refused == src.Refused &&
            own.Contraindicated == src.Contraindicated && own.Comment() == src.Comment())
            return false;
        own.Series = src.Series;
        own.Reaction = src.Reaction;
        own.Refused = src.Refused;
        own.Contraindicated = src.Contraindicated;
        own.SetComment(src.Comment());
        return true;
    });
}

void TJOVData::SetSkinTests(const TStringList& Src, bool FromForm) {
    MergeItems(FSkinTests, Src, FromForm, [](TJOVSkin& own, TJOVSkin& src) {
        // Only Results has the "@" form here; Reading is compared as it is.
        NormaliseNoValue(own.Results, src.Results);
        if (own.Results == src.Results && own.Reading == src.Reading && own.Comment() == src.Comment())
            return false;
        own.Results = src.Results;
        own.Reading = src.Reading;
        own.SetComment(src.Comment());
        return true;
    });
}

void TJOVData::SetPatientEds(const TStringList& Src, bool FromForm) {
    MergeItems(FPatientEds, Src, FromForm, [](TJOVPat& own, TJOVPat& src) {
        NormaliseNoValue(own.Level, src.Level);
        if (own.Level == src.Level && own.Comment() == src.Comment())
            return false;
        own.Level = src.Level;
        own.SetComment(src.Comment());
        return true;
    });
}

void TJOVData::SetHealthFactors(const TStringList& Src, bool FromForm) {
    MergeItems(FHealthFactors, Src, FromForm, [](TJOVHealth& own, TJOVHealth& src) {
        NormaliseNoValue(own.Level, src.Level);
        // Taken over apart from the comparison, so a difference in GecRem alone does not mark the
        // item for sending.
        if (own.GecRem() != src.GecRem())
            own.SetGecRem(src.GecRem());
        if (own.Level == src.Level && own.Comment() == src.Comment())
            return false;
        own.Level = src.Level;
        own.SetComment(src.Comment());
        return true;
    });
}

void TJOVData::SetExams(const TStringList& Src, bool FromForm) {
    // The lambda only reports and copies differences; MergeItems sets FSend when it returns true.
    MergeItems(fExams, Src, FromForm, [](TJOVExams& own, TJOVExams& src) {
        NormaliseNoValue(own.Results, src.Results);
        if (own.Results == src.Results && own.Comment() == src.Comment())
            return false;
        own.Results = src.Results;
        own.SetComment(src.Comment());
        return true;
    });
}

// The visit type keeps its quantity: a copy saved for each patient of a group must not carry 0.
void TJOVData::CopyJOVData(TJOVData& Dest) const {
    // Dest must be another object, since this would empty the source as well. It is also what lets
    // the appending CopyItems calls below start from empty lists.
    Dest.Clear();
    Dest.FEncDateTime = FEncDateTime;
    Dest.FNoteDateTime = FNoteDateTime;
    Dest.FEncLocation = FEncLocation;
    Dest.FEncSvcCat = FEncSvcCat;
    Dest.FEncInpatient = FEncInpatient;
    Dest.FStandAlone = FStandAlone;
    Dest.FStandAloneLoaded = FStandAloneLoaded;
    Dest.FEncUseCurr = FEncUseCurr;
    Dest.FSCChanged = FSCChanged;
    Dest.FSCRelated = FSCRelated;
    Dest.FAORelated = FAORelated;
    Dest.FIRRelated = FIRRelated;
    Dest.FECRelated = FECRelated;
    Dest.FMSTRelated = FMSTRelated;
    Dest.FHNCRelated = FHNCRelated;
    Dest.FCVRelated = FCVRelated;
    Dest.FSHADRelated = FSHADRelated;
    // Copies into the existing object of Dest, so pointers to its visit type stay valid.
    FVisitType->CopyProc(*Dest.FVisitType);
    Dest.FVisitType->Quantity = FVisitType->Quantity;
    Dest.FProviders->Assign(*FProviders);
    // Items marked for deletion stay behind, so the copy holds only what is still recorded.
    CopyItems(FDiagnoses, Dest.FDiagnoses);
    CopyItems(FProcedures, Dest.FProcedures);
    CopyItems(FImmunizations, Dest.FImmunizations);
    CopyItems(FSkinTests, Dest.FSkinTests);
    CopyItems(FPatientEds, Dest.FPatientEds);
    CopyItems(FHealthFactors, Dest.FHealthFactors);
    CopyItems(FGenFindings, Dest.FGenFindings);
    CopyItems(fExams, Dest.fExams);
    Dest.FNoteTitle = FNoteTitle;
    Dest.FNoteIEN = FNoteIEN;
    Dest.FParent = FParent;
    Dest.FHistoricalLocation = FHistoricalLocation;
    Dest.fPatientName = fPatientName;
}

QString TJOVData::VisitString() const {
    // The date is that of VisitDateTime, so for an inpatient with category 'H' and a dated note it
    // is the note's and not the encounter's.
    return QString::number(FEncLocation) + u';' + FloatParamText(VisitDateTime()) + u';' + FEncSvcCat;
}

TTBDateTime TJOVData::VisitDateTime() const {
    return IsSecondaryVisit() ? FNoteDateTime : FEncDateTime;
}

TTBDateTime TJOVData::PersonClassDate() const {
    return FEncSvcCat == u'H' ? FetchServerToday() : FEncDateTime;
}

bool TJOVData::IsSecondaryVisit() const {
    // All three are needed: category 'H', a note with a date, and an inpatient. If one is absent,
    // VisitDateTime falls back to the encounter's date.
    return FEncSvcCat == u'H' && FNoteDateTime > 0 && FEncInpatient;
}

bool TJOVData::StandAlone() {
    if (FStandAloneLoaded)
        return FStandAlone;
    // With no note, and with the location or the date lacking, there is nothing to ask about. The
    // answer is not marked as loaded, so a later call with more data still asks.
    if (FNoteIEN <= 0 && (FEncLocation <= 0 || FEncDateTime <= 0))
        return FStandAlone;
    const int count = VisitCountForNote(FNoteIEN, FEncLocation, FEncDateTime);
    // Exactly one visit means not stand-alone; 0 or 2 mean stand-alone. A negative count gives
    // true for now but is not kept, so the next call asks again.
    FStandAlone = count != 1;
    if (count >= 0)
        FStandAloneLoaded = true;
    return FStandAlone;
}

bool TJOVData::HasData() const {
    // Items marked for deletion count as data, since they still have to be sent.
    return !FDiagnoses.empty() || !FProcedures.empty() || !FImmunizations.empty() || !FSkinTests.empty() ||
           !FPatientEds.empty() || !FHealthFactors.empty() || !fExams.empty() || !FVisitType->Empty() || FSCChanged;
}

// Not the opposite of HasData: a provider alone makes this false while HasData is false too. Here
// an answer counts once it is given, there only once it has changed.
bool TJOVData::Empty() const {
    for (int answer : {FSCRelated, FAORelated, FIRRelated, FECRelated, FMSTRelated, FHNCRelated, FCVRelated,
                       FSHADRelated, FVRRelated})
        if (answer != -1)
            return false;
    return FProviders->Count() == 0 && FDiagnoses.empty() && FProcedures.empty() && FImmunizations.empty() &&
           FSkinTests.empty() && FPatientEds.empty() && FHealthFactors.empty() && fExams.empty() &&
           FVisitType->Empty();
}

bool TJOVData::CPTRequired() {
    return JOVDataNeedsCodes && JOVDataNeedsCodes(*this);
}

bool TJOVData::NeedProviderInfo() const {
    // A primary provider settles the question, whatever else is recorded.
    if (FProviders->PrimaryIdx() >= 0)
        return false;
    // A diagnosis or procedure that is marked for deletion does not call for a provider.
    const auto kept = [](const auto& items) {
        return std::any_of(items.begin(), items.end(), [](const auto& item) { return !item->FDelete; });
    };
    bool keptProvider = false;
    for (int i = 0; i < FProviders->Count(); ++i)
        keptProvider = keptProvider || !FProviders->GetProviderData(i).Delete;
    // The reasons that can be read from this object and the location come first; the codes of the
    // remaining items are gathered only when none of these holds.
    if (AlwaysCheckout(FEncLocation) || kept(FDiagnoses) || kept(FProcedures) || keptProvider)
        return true;
    TStringList keys;
    const auto addKeys = [&keys](const auto& items) {
        // Items whose HasCPTStr is empty add no key.
        for (const auto& item : items)
            if (const QString key = item->HasCPTStr(); !key.isEmpty())
                keys.Add(key);
    };
    addKeys(FImmunizations);
    addKeys(FSkinTests);
    addKeys(FPatientEds);
    addKeys(FHealthFactors);
    addKeys(fExams);
    return HasCPTForItems(keys);
}

QString TJOVData::StrVisitType(int SC, int AO, int IR, int EC, int MST, int HNC, int CV, int SHD, int VR) {
    const std::pair<int, const char*> answers[] = {{SC, "Service Connected Condition"},
                                                   {AO, "Agent Orange Exposure"},
                                                   {IR, "Ionizing Radiation Exposure"},
                                                   {EC, "Environmental Contaminants"},
                                                   {MST, "MST"},
                                                   {HNC, "Head and/or Neck Cancer"},
                                                   {CV, "Combat Veteran Related"},
                                                   {SHD, "Shipboard Hazard and Defense"},
                                                   {VR, "Camp Verrow"}};
    QString text;
    for (const auto& [answer, name] : answers) {
        // Only 1 is a yes; -1 and 0 are left out. With SC and MST at 1 the list becomes " Service
        // Connected Condition, MST", and the return puts " Related to: " before it. With no yes
        // the result is empty, without the heading.
        if (answer != 1)
            continue;
        if (!text.isEmpty())
            text += u',';
        text += u' ' + QString::fromLatin1(name);
    }
    return text.isEmpty() ? text : QStringLiteral(" Related to: ") + text;
}

QString TJOVData::StrVisitType() const {
    QString text;
    if (!FVisitType->Code.isEmpty())
        text = FVisitType->Category + u' ' + FVisitType->Narrative;
    const QString modifiers = FVisitType->ModText();
    if (!modifiers.isEmpty())
        text += modifiers + QStringLiteral(", ");
    text += StrVisitType(FSCRelated, FAORelated, FIRRelated, FECRelated, FMSTRelated, FHNCRelated, FCVRelated,
                         FSHADRelated, FVRRelated);
    // The text of the answers begins with a blank, which shows when there is neither a visit type
    // nor a modifier before it.
    return text.trimmed();
}

namespace {

template <class T>
void AddSection(QList<QStringList>& Sections, const char* Header, const TJOVItems<T>& Items) {
    // A list without items gets no header at all.
    if (Items.empty())
        return;
    // The first string is the header and the rest are lines; JOVDataText relies on this order.
    QStringList section{QString::fromLatin1(Header)};
    for (const auto& item : Items) {
        QString text = item->ItemStr();
        // Only the first caret is replaced: A^B^C becomes "A B^C".
        if (const qsizetype caret = text.indexOf(u'^'); caret >= 0)
            text[caret] = u' ';
        section += text;
        // A comment takes a line of its own below its item.
        if (!item->Comment().isEmpty())
            section += QStringLiteral("  (") + item->Comment() + u')';
    }
    Sections += section;
}

} // namespace

QString JOVDataText(TJOVData* JOVData, bool MultiplePatients) {
    QList<QStringList> sections;
    if (!JOVData) {
        sections += QStringList{QStringLiteral("JOV Data is not defined")};
    } else if (!JOVData->HasData()) {
        // One empty string, not an empty list, because the loop below reads section[0] without a
        // check.
        sections += QStringList{QString()};
    } else {
        AddSection(sections, "Diagnoses:     ", JOVData->Diagnoses());
        AddSection(sections, "Immunizations: ", JOVData->Immunizations());
        AddSection(sections, "Procedures:    ", JOVData->Procedures());
        AddSection(sections, "Skin Tests:    ", JOVData->SkinTests());
        AddSection(sections, "Patient Ed.:   ", JOVData->PatientEds());
        AddSection(sections, "Health Factors:", JOVData->HealthFactors());
        AddSection(sections, "Exams:         ", JOVData->Exams());
        AddSection(sections, "Gen. Findings: ", JOVData->GenFindings());
        // Added even when it is empty, so text for an encounter with data ends with this section.
        sections += QStringList{JOVData->StrVisitType()};
    }
    const QString crlf = QStringLiteral("\r\n");
    QString text = MultiplePatients ? QStringLiteral("For multiple patients JOV data is build based on the first one") + crlf
                                    : QString();
    for (const QStringList& section : sections) {
        // The line break in front separates the sections with a blank line; items are indented
        // with a tab below their header.
        text += crlf + section[0] + crlf;
        for (qsizetype i = 1; i < section.size(); ++i)
            text += u'\t' + section[i] + crlf;
    }
    return text;
}
