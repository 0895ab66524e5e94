// The save list of an encounter and the marks that decide what goes into it.
#include "JOVData.h"

#include "rJOV.h"
#include "uCore.h"

#include "common/Pieces.h"
#include "common/TextHelpers.h"
#include "net/RPCMarshalling.h"

#include <algorithm>
#include <type_traits>

namespace {

// Adds two lines for each marked item, its own and then its comment line. The second goes in even
// when it is blank, unlike in the diagnosis loop of BuildSaveList, which drops an empty comment.
template <class T>
void AddItemLines(TStringList& List, const TJOVItems<T>& Items) {
    for (const auto& item : Items)
        if (item->FSend) {
            List.Add(item->DelimitedStr());
            List.Add(item->DelimitedStr2());
        }
}

// Overwrites both marks on each item, whatever they were before.
template <class T>
void SetItemFlags(TJOVItems<T>& Items, bool Send, bool Delete) {
    for (const auto& item : Items) {
        item->FSend = Send;
        item->FDelete = Delete;
    }
}

// Ends a save for one list: marks are reset and items marked for deletion leave it. The walk runs
// from the end because an erase shifts the items behind it: with three items and the middle one
// deleted, indexes 2, 1 and 0 are still each visited once. On an empty list the test 0 > 0 fails
// before the unsigned index could wrap. AddProb is reset under if constexpr, so the other item
// types need no such member.
template <class T>
void CleanItems(TJOVItems<T>& Items) {
    for (auto item = Items.size(); item-- > 0;) {
        Items[item]->FSend = false;
        if constexpr (std::is_same_v<T, TJOVDiag>)
            Items[item]->AddProb = false;
        if (Items[item]->FDelete)
            Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(item));
    }
}

} // namespace

// A secondary visit goes with the note's number, its date and the location's inpatient category;
// any other with its own category and date, and note 0.
void TJOVData::BuildSaveList(TStringList& List, qint64 NoteIEN, const QString& PtDFN) {
    const bool secondary = IsSecondaryVisit();
    const QChar category = secondary ? InpatientCategoryFor(FEncLocation) : FEncSvcCat;
    const QString date = FloatParamText(secondary ? FNoteDateTime : FEncDateTime);
    // A parent once found stays in FParent and is not asked for again. An empty answer is stored
    // as "0", which keeps the VST^PR line out below and lets the next build ask again.
    if (secondary && FNoteIEN > 0 && (FParent.isEmpty() || FParent == QStringLiteral("0"))) {
        QString parent;
        FetchVisitIEN(NoteIEN, parent);
        FParent = parent.isEmpty() ? QStringLiteral("0") : parent;
    }
    const QString location = QString::number(FEncLocation);
    // The fourth piece is location;date;category, so an outpatient encounter at location 12 of
    // category A begins HDR^0^^12; and ends in ;A.
    List.Add(QStringLiteral("HDR^") + (FEncInpatient ? u'1' : u'0') + QStringLiteral("^^") + location + u';' + date +
             u';' + category);
    List.Add(QStringLiteral("VST^DT^") + date);
    List.Add(QStringLiteral("VST^PT^") + (PtDFN.isEmpty() ? CurrentPatientDFN() : PtDFN));
    if (FEncLocation > 0)
        List.Add(QStringLiteral("VST^HL^") + location);
    List.Add(QStringLiteral("VST^VC^") + category);
    if (StrToFloatDef(FParent, 0) > 0)
        List.Add(QStringLiteral("VST^PR^") + FParent);
    if (category == u'E' && !FHistoricalLocation.isEmpty())
        List.Add(QStringLiteral("VST^OL^") + FHistoricalLocation);
    // Provider lines go in as they are stored, "PRV-" lines included, so the server also learns of
    // removals.
    for (int i = 0; i < FProviders->Count(); ++i)
        List.Add(FProviders->Strings(i));
    // The answers are sent only after a change. -1 means unanswered and is skipped, while 0 is an
    // answer and is sent.
    if (FSCChanged) {
        const std::pair<const char*, int> answers[] = {{"VST^SC^", FSCRelated},   {"VST^AO^", FAORelated},
                                                       {"VST^IR^", FIRRelated},   {"VST^EC^", FECRelated},
                                                       {"VST^MST^", FMSTRelated}, {"VST^HNC^", FHNCRelated},
                                                       {"VST^CV^", FCVRelated},   {"VST^SHD^", FSHADRelated}};
        for (const auto& [tag, answer] : answers)
            if (answer != -1)
                List.Add(QString::fromLatin1(tag) + QString::number(answer));
    }
    // A diagnosis learns from its comment line whether it has one, then shares its number.
    for (const auto& diagnosis : FDiagnoses) {
        if (!diagnosis->FSend)
            continue;
        // The comment line has to be built first because SaveComment is read right after it. The
        // count is then stepped back for the diagnosis line and forward again: standing at 5 after
        // the comment, it is 4 while DelimitedStr runs and 5 afterwards.
        const QString comment = diagnosis->DelimitedStr2();
        if (diagnosis->SaveComment)
            --CommentNumber;
        // Set just before the line is built, so a provider changed since the diagnosis was entered
        // is the one credited.
        diagnosis->fProvider = FProviders->JOVProvider();
        List.Add(diagnosis->DelimitedStr());
        if (diagnosis->SaveComment) {
            ++CommentNumber;
            if (!comment.isEmpty())
                List.Add(comment);
        }
    }
    AddItemLines(List, FProcedures);
    AddItemLines(List, FImmunizations);
    AddItemLines(List, FSkinTests);
    AddItemLines(List, FPatientEds);
    AddItemLines(List, FHealthFactors);
    AddItemLines(List, fExams);
    if (FVisitType->Code.isEmpty())
        FVisitType->FSend = false;
    if (FVisitType->FSend) {
        List.Add(FVisitType->DelimitedStr());
        List.Add(FVisitType->DelimitedStr2());
    }
}

// Numbering restarts at 1 for each save. The marks are cleared only after the send has returned,
// so an exception from it leaves them set for another try, as does bClean false.
void TJOVData::Save(qint64 aNoteIEN, const QString& PtDFN, bool bClean) {
    CommentNumber = 1;
    const auto list = std::make_unique<TStringList>();
    BuildSaveList(*list, aNoteIEN, PtDFN);
    SaveEncounterLines(*list, IsSecondaryVisit() ? aNoteIEN : 0, FEncLocation);
    if (bClean)
        CleanFlags();
}

// Sends nothing and keeps the item marks, yet building is not free of effects: it may fill
// FParent, sets the provider of marked diagnoses and unmarks a visit type without a code.
std::unique_ptr<TStringList> TJOVData::getJOVDataList() {
    auto list = std::make_unique<TStringList>();
    BuildSaveList(*list, FNoteIEN, CurrentPatientDFN());
    return list;
}

// Marks for sending whatever is not marked for deletion. Providers and the visit type are left
// alone.
void TJOVData::setAppendFlags() {
    const auto append = [](auto& items) {
        for (const auto& item : items)
            item->FSend = !item->FDelete;
    };
    append(FDiagnoses);
    append(FProcedures);
    append(FImmunizations);
    append(FSkinTests);
    append(FPatientEds);
    append(FHealthFactors);
    append(fExams);
}

void TJOVData::setFlags(bool bSend, bool bDelete) {
    SetItemFlags(FDiagnoses, bSend, bDelete);
    SetItemFlags(FProcedures, bSend, bDelete);
    SetItemFlags(FImmunizations, bSend, bDelete);
    SetItemFlags(FSkinTests, bSend, bDelete);
    SetItemFlags(FPatientEds, bSend, bDelete);
    SetItemFlags(FHealthFactors, bSend, bDelete);
    SetItemFlags(fExams, bSend, bDelete);
}

// The visit type is a single object and not a list entry, so a deleted one is emptied in place.
// Providers are removed from the end for the same reason as in CleanItems.
void TJOVData::CleanFlags() {
    CleanItems(FDiagnoses);
    CleanItems(FProcedures);
    CleanItems(FImmunizations);
    CleanItems(FSkinTests);
    CleanItems(FPatientEds);
    CleanItems(FHealthFactors);
    CleanItems(fExams);
    for (int i = FProviders->Count(); i-- > 0;)
        if (FProviders->GetProviderData(i).Delete)
            FProviders->Delete(i);
    if (FVisitType->FDelete)
        FVisitType->Clear();
    else
        FVisitType->FSend = false;
}
