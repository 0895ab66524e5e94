#pragma once

#include "JOVItemSink.h"
#include "JOVItems.h"
#include "JOVProviderList.h"

#include "common/TabulonDates.h"
#include "platform/Component.h"
#include "platform/StringList.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

template <class T>
using TJOVItems = std::vector<std::unique_ptr<T>>;

// The visit-type code lines of a location on a day ("code^section^narrative"), by which a loaded
// "CPT" line is told to be the visit type.
using TVisitTypeLookup = std::function<QStringList(qint64 Location, TTBDateTime Date)>;

// The encounter of one note: where, when and what kind of visit, its providers, the answers on
// what the visit was related to, the visit type and the coded items. Items marked FSend go with
// the next save; items marked FDelete stay (not shown, not copied) until a clean save.
class TJOVData : public TObject {
public:
    TJOVData();
    ~TJOVData() override;
    TJOVData(const TJOVData&) = delete;
    TJOVData& operator=(const TJOVData&) = delete;

    void Clear();

    bool Updated() const { return FUpdated; }
    void SetUpdated(bool Value) { FUpdated = Value; }
    TTBDateTime DateTime() const { return FEncDateTime; }
    void SetDateTime(TTBDateTime Value) { FEncDateTime = Value; }
    TTBDateTime NoteDateTime() const { return FNoteDateTime; }
    void SetNoteDateTime(TTBDateTime Value) { FNoteDateTime = Value; }
    qint64 Location() const { return FEncLocation; }
    // Character 0 after Create, 'A' once cleared.
    QChar VisitCategory() const { return FEncSvcCat; }
    void SetVisitCategory(QChar Value) { FEncSvcCat = Value; }
    bool Inpatient() const { return FEncInpatient; }
    void SetInpatient(bool Value) { FEncInpatient = Value; }
    bool UseEncounter() const { return FEncUseCurr; }
    // True takes the current encounter's place, time, category and stand-alone flag, and the
    // current patient's inpatient flag (False without a patient); False clears them.
    void SetUseEncounter(bool Value);

    // -1 unanswered, 0 no, 1 yes. The setters note a change, which decides whether the answers
    // are saved. The ninth (Camp Verrow) is held but never loaded, copied or sent.
    int SCRelated() const { return FSCRelated; }
    int AORelated() const { return FAORelated; }
    int IRRelated() const { return FIRRelated; }
    int ECRelated() const { return FECRelated; }
    int MSTRelated() const { return FMSTRelated; }
    int HNCRelated() const { return FHNCRelated; }
    int CVRelated() const { return FCVRelated; }
    int SHADRelated() const { return FSHADRelated; }
    int VRRelated() const { return FVRRelated; }
    void SetSCRelated(int Value) { SetAnswer(FSCRelated, Value); }
    void SetAORelated(int Value) { SetAnswer(FAORelated, Value); }
    void SetIRRelated(int Value) { SetAnswer(FIRRelated, Value); }
    void SetECRelated(int Value) { SetAnswer(FECRelated, Value); }
    void SetMSTRelated(int Value) { SetAnswer(FMSTRelated, Value); }
    void SetHNCRelated(int Value) { SetAnswer(FHNCRelated, Value); }
    void SetCVRelated(int Value) { SetAnswer(FCVRelated, Value); }
    void SetSHADRelated(int Value) { SetAnswer(FSHADRelated, Value); }
    void SetVRRelated(int Value) { SetAnswer(FVRRelated, Value); }

    TJOVProc& VisitType() { return *FVisitType; }
    const TJOVProc& VisitType() const { return *FVisitType; }
    // Unchanged when Value matches with the same modifiers; otherwise the old visit type with a
    // code goes to the procedures marked to be deleted, and the new one is sent, quantity 1.
    void SetVisitType(const TJOVProc& Value);
    TJOVProviderList& Providers() { return *FProviders; }
    const TJOVProviderList& Providers() const { return *FProviders; }

    TJOVItems<TJOVDiag>& Diagnoses() { return FDiagnoses; }
    TJOVItems<TJOVProc>& Procedures() { return FProcedures; }
    TJOVItems<TJOVImm>& Immunizations() { return FImmunizations; }
    TJOVItems<TJOVSkin>& SkinTests() { return FSkinTests; }
    TJOVItems<TJOVPat>& PatientEds() { return FPatientEds; }
    TJOVItems<TJOVHealth>& HealthFactors() { return FHealthFactors; }
    TJOVItems<TGenFindings>& GenFindings() { return FGenFindings; }
    TJOVItems<TJOVExams>& Exams() { return fExams; }
    const TJOVItems<TJOVDiag>& Diagnoses() const { return FDiagnoses; }
    const TJOVItems<TJOVProc>& Procedures() const { return FProcedures; }
    const TJOVItems<TJOVImm>& Immunizations() const { return FImmunizations; }
    const TJOVItems<TJOVSkin>& SkinTests() const { return FSkinTests; }
    const TJOVItems<TJOVPat>& PatientEds() const { return FPatientEds; }
    const TJOVItems<TJOVHealth>& HealthFactors() const { return FHealthFactors; }
    const TJOVItems<TGenFindings>& GenFindings() const { return FGenFindings; }
    const TJOVItems<TJOVExams>& Exams() const { return fExams; }

    qint64 NoteTitle() const { return FNoteTitle; }
    void SetNoteTitle(qint64 Value) { FNoteTitle = Value; }
    qint64 NoteIEN() const { return FNoteIEN; }
    void SetNoteIEN(qint64 Value) { FNoteIEN = Value; }
    const QString& Parent() const { return FParent; }
    void SetParent(const QString& Value) { FParent = Value; }
    const QString& HistoricalLocation() const { return FHistoricalLocation; }
    void SetHistoricalLocation(const QString& Value) { FHistoricalLocation = Value; }
    bool ProblemAdded() const { return FProblemAdded; }
    const QString& PatientName() const { return fPatientName; }
    void SetPatientName(const QString& Value) { fPatientName = Value; }
    int DocCount() const { return 1; }

    // Copies of the items not marked for deletion, each with its grid text.
    void CopyDiagnoses(IJOVItemSink& Dest) const;
    void CopyProcedures(IJOVItemSink& Dest) const;
    void CopyImmunizations(IJOVItemSink& Dest) const;
    void CopySkinTests(IJOVItemSink& Dest) const;
    void CopyPatientEds(IJOVItemSink& Dest) const;
    void CopyHealthFactors(IJOVItemSink& Dest) const;
    void CopyExams(IJOVItemSink& Dest) const;
    void CopyGenFindings(IJOVItemSink& Dest) const;

    // Merges the editor's items (the objects of Src) in: what changed or is new is marked to be
    // sent; FromForm also marks what the editor no longer holds to be deleted.
    void SetDiagnoses(const TStringList& Src, bool FromForm);
    void SetProcedures(const TStringList& Src, bool FromForm);
    void SetImmunizations(const TStringList& Src, bool FromForm);
    void SetSkinTests(const TStringList& Src, bool FromForm);
    void SetPatientEds(const TStringList& Src, bool FromForm);
    void SetHealthFactors(const TStringList& Src, bool FromForm);
    void SetExams(const TStringList& Src, bool FromForm);

    // Dest becomes a copy, deleted items left out; the visit type keeps its quantity.
    void CopyJOVData(TJOVData& Dest) const;

    // "location;date;category", the date as the call layer writes numbers.
    QString VisitString() const;
    TTBDateTime VisitDateTime() const;
    // The date provider checks use: the server's today for a hospitalization.
    TTBDateTime PersonClassDate() const;
    bool IsSecondaryVisit() const;
    // Whether the note has no visit of its own; asked of the server once it can be known.
    bool StandAlone();
    bool HasData() const;
    bool Empty() const;
    bool CPTRequired();
    bool NeedProviderInfo() const;
    static QString StrVisitType(int SC, int AO, int IR, int EC, int MST, int HNC, int CV, int SHD, int VR);
    QString StrVisitType() const;

    // Loads the encounter of the note; with the editor's object of the same visit, copies that.
    void JOVForNote(qint64 NoteIEN, TJOVData* EditObj);
    // The reading half of JOVForNote: this object cleared, then filled from the reply lines.
    void ReadEncounterReply(const TStringList& Reply, qint64 NoteIEN, bool Secondary, TTBDateTime RememberedDate,
                            const TVisitTypeLookup& VisitTypes);

    // Sends the save list; a clean save leaves the object as the server now holds it. PtDFN ""
    // is the current patient.
    void Save(qint64 aNoteIEN, const QString& PtDFN, bool bClean);
    // The save list as Save builds it, for display: numbering goes on from CommentNumber.
    std::unique_ptr<TStringList> getJOVDataList();
    void setAppendFlags();
    void setFlags(bool bSend, bool bDelete);
    void CleanFlags();

private:
    void SetAnswer(int& Answer, int Value);
    void BuildSaveList(TStringList& List, qint64 NoteIEN, const QString& PtDFN);

    bool FUpdated = false;
    TTBDateTime FEncDateTime = 0;
    TTBDateTime FNoteDateTime = 0;
    qint64 FEncLocation = 0;
    QChar FEncSvcCat;
    bool FEncInpatient = false;
    bool FEncUseCurr = false;
    bool FSCChanged = false;
    int FSCRelated = -1;
    int FAORelated = -1;
    int FIRRelated = -1;
    int FECRelated = -1;
    int FMSTRelated = -1;
    int FHNCRelated = -1;
    int FCVRelated = -1;
    int FSHADRelated = -1;
    int FVRRelated = -1;
    std::unique_ptr<TJOVProc> FVisitType;
    std::unique_ptr<TJOVProviderList> FProviders;
    TJOVItems<TJOVDiag> FDiagnoses;
    TJOVItems<TJOVProc> FProcedures;
    TJOVItems<TJOVImm> FImmunizations;
    TJOVItems<TJOVSkin> FSkinTests;
    TJOVItems<TJOVPat> FPatientEds;
    TJOVItems<TJOVHealth> FHealthFactors;
    TJOVItems<TGenFindings> FGenFindings;
    TJOVItems<TJOVExams> fExams;
    qint64 FNoteTitle = 0;
    qint64 FNoteIEN = 0;
    QString FParent;
    QString FHistoricalLocation;
    bool FStandAlone = false;
    bool FStandAloneLoaded = false;
    bool FProblemAdded = false;
    QString fPatientName;
};

// Whether the encounter still needs a diagnosis or procedure: the sign-time check answers it;
// until one is set, it does not.
extern std::function<bool(TJOVData& Data)> JOVDataNeedsCodes;

// The summary of the encounter data; MultiplePatients puts a note in front that the data is the
// first patient's.
QString JOVDataText(TJOVData* JOVData, bool MultiplePatients);
