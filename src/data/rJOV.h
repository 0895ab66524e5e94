#pragma once

#include "rJOVCodeSets.h"
#include "rJOVForms.h"

#include "common/TabulonDates.h"
#include "platform/StringList.h"

#include <QChar>
#include <QString>
#include <QStringList>

// The encounter package's calls: service category, visit data, the visit-related questions,
// what decides whether encounter data is asked for, providers, the lexicon, item types, code
// sets and GAF scores. The encounter-form lists are rJOVForms.h, the code-set cache
// rJOVCodeSets.h. Routines that name no patient work for the current one (uCore.h Patient).
//
// One-entry caches remember the key of their last question with its answer; a new key is kept
// only once its call answered, so a failed call leaves the previous answer in place.

// For each visit-related question whether it may be answered and its default answer.
struct TSCConditions {
    bool SCAllow = false, SCDflt = false;   // service connection
    bool AOAllow = false, AODflt = false;   // agent orange
    bool IRAllow = false, IRDflt = false;   // ionizing radiation
    bool ECAllow = false, ECDflt = false;   // environmental contaminants
    bool MSTAllow = false, MSTDflt = false; // military sexual trauma
    bool HNCAllow = false, HNCDflt = false; // head and neck cancer
    bool CVAllow = false, CVDflt = false;   // combat veteran
    bool SHDAllow = false, SHDDflt = false; // shipboard hazard and defense
    bool VRAllow = false, VRDflt = false;   // the Camp Verrow question, never read from the server
};

// Visit and category. The category is InitialCategory when the server gives none.
QChar ServiceCategoryFor(QChar InitialCategory, qint64 Location, bool Inpatient);
// 'I' for a location the server calls a clinic, otherwise 'D'.
QChar InpatientCategoryFor(qint64 Location);
// The encounter lines of the note; without a note (NoteIEN 0 or below) those of the visit.
void LoadEncounterForNote(TStringList& Dest, qint64 NoteIEN, const QString& VisitStr);
// The note's visit, or that of the current encounter for NoteIEN 0 or below; "0" for none.
void FetchVisitIEN(qint64 NoteIEN, QString& Text);
// -1 when the server gives no number.
int VisitCountForNote(qint64 NoteIEN, qint64 Location, TTBDateTime DateTime);
// The reply is not read.
void SaveEncounterLines(const TStringList& Lines, qint64 NoteIEN, qint64 Location);
void DeleteVisitData(const QString& VisitStr);
// For the current encounter at the encounter-form location. VRAllow and VRDflt keep what the
// record had.
void LoadSCConditions(TSCConditions& Conditions);
void LoadSCDisplay(TStringList& Dest);

// Whether encounter data is asked for at signing.
int AskJOVLevel(qint64 Location); // 0 when the server gives no number
bool ForceJOVEntry(qint64 Location);
bool AlwaysCheckout(qint64 Location);
bool IsNonCountLocation(qint64 Location);
bool NoteSkipsEncounterPrompt(qint64 NoteIEN);
// Of the note, or of the title for DocIEN 0 or below.
void FetchDocumentParameters(qint64 DocIEN, qint64 Title, QString& Text);
bool AutoSelectVisitType(qint64 Location);

// Providers. Text: IEN^name of the visit's default provider.
void FetchDefaultProvider(qint64 Location, qint64 NoteIEN, QString& Text, TTBDateTime Date, qint64 Provider);
// False for an empty or non-numeric reply.
bool IsActiveProvider(const QString& ProviderIEN, TTBDateTime Date);
bool IsUserProvider(qint64 UserIEN, TTBDateTime Date);

// Lexicon applications.
constexpr int kLexDiagnosis = 12;
constexpr int kLexProcedure = 13;
constexpr int kLexProblem = 14;
// Raises EConvertError for a reply that is no number.
int CodeUsageFrequency(const QString& Code);
void LexiconCodeFor(qint64 LexIEN, int LexApp, QString& Code, TTBDateTime Date);
void SearchLexicon(TStringList& Dest, const QString& Text, int LexApp, TTBDateTime Date, bool Extend, bool I10Active);

// Item kinds of LoadAllItemsOfKind.
constexpr int kItemsImmunization = 20;
constexpr int kItemsSkinTest = 21;
constexpr int kItemsEducation = 22;
constexpr int kItemsHealthFactor = 23;
constexpr int kItemsExam = 24;
// Every item type of the kind but those the location excludes; an excluded health-factor
// category takes its factors with it. Another kind gives nothing.
void LoadAllItemsOfKind(TStringList& Dest, qint64 Location, int Kind);
// The code sets of the code-set cache's tags, code^name lines.
void LoadCodeSet10(TStringList& Dest);
void LoadCodeSet20(TStringList& Dest);
void LoadCodeSet30(TStringList& Dest);
void LoadCodeSet40(TStringList& Dest);
void LoadCodeSet50(TStringList& Dest);
void LoadCodeSet60(TStringList& Dest);
// Whether any of the items (their keys "code;table reference") brings a procedure. Keys known
// to bring none are taken out of Keys; answers are kept for the run.
bool HasCPTForItems(TStringList& Keys);

// GAF scores. The permission is asked once per run.
bool GAFAllowed();
bool GAFAllowedAt(qint64 Location);
// The reply lines for the current patient; none when GAF is not allowed.
QStringList LoadPastGAFScores(int Limit);
// Sends nothing and gives False when GAF is not allowed.
bool SaveGAFScore(int Score, qint64 Staff, TTBDateTime Date);
// Asked once per run.
void GAFReferenceURL(QString& Text);

// The location whose encounter form the pages show. True when it is not 0.
bool SetEncounterFormLocation(qint64 Location);
qint64 EncounterFormLocation();

// Forgets every run cache of the module, the encounter-form lists and code sets included, the
// encounter-form location and the group's shared note: a new run starts without them.
void ResetJOVRunCaches();
