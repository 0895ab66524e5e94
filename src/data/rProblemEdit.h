#pragma once

#include "platform/StringList.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

// A problem of the problem list loaded for editing, the filer lines it turns into for the
// server's problem filer, and the user's problem-list settings.
//
// The load reply has one line per value, its parts separated by byte 254 ("þ" on the wire):
// "NEW" (current) or "ORG" (unedited), the field number or "10," + n for a comment, and the
// value, internal^external (a comment's own pieces for a comment).

// One field of a problem.
class TKeyVal : public TObject {
public:
    QString Id, name;
    QString intern, extern_; // extern is a keyword
    QString internOrig, externOrig;

    QString ZedlField() const { return intern + u'^' + extern_; }
    void ZedltoKeyVal(const QString& ZedlFld);
};

// One comment of a problem.
class TComment : public TObject {
public:
    QString IFN, Facility, Narrative, Status, DateAdd, AuthorID, AuthorName, StatusFlag;

    // Pieces 1-7 into the first seven fields.
    explicit TComment(const QString& zedlcom);
    // The comment as the filer takes it, quotes doubled: an existing comment with its
    // IFN^Facility^Narrative^Status^DateAdd^AuthorID, a new one ("NEW") its narrative alone.
    // The comment itself is left as it is, so every read gives the same bytes.
    QString TComtoZedlCom() const;
};

class TProbRec : public TObject {
public:
    // The fields in the filer's order.
    enum TField {
        fDiagnosis, fModDate, fNarrative, fEntDate, fStatus, fOnsetDate, fProblem, fCondition, fEntBy,
        fRecBy, fRespProv, fService, fResolveDate, fClinic, fRecordDate, fServCon, fAOExposure,
        fRadExposure, fGulfExposure, fPriority, fHNC, fMST, fCV, fSHAD, fVR, fSCTConcept,
        fSCTDesignation, fWIBXRequested, fWIBXComment, fCodeDate, fCodeSystem, kFieldCount
    };

    // From the load reply. A field the reply does not hold reads "^", also with no "NEW"
    // line at all.
    explicit TProbRec(const QStringList& AList);

    const QStringList& RawNewRec() const { return fNewrec; }
    const QStringList& RawOrigRec() const { return fOrigRec; }
    const QString& PIFN() const { return fPIFN; }
    void SetPIFN(const QString& Value) { fPIFN = Value; }

    TKeyVal& Field(TField Which) { return fFields[Which]; }
    const TKeyVal& Field(TField Which) const { return fFields[Which]; }
    TKeyVal& Diagnosis() { return Field(fDiagnosis); }
    TKeyVal& Narrative() { return Field(fNarrative); }
    TKeyVal& Problem() { return Field(fProblem); }
    TKeyVal& EnteredBy() { return Field(fEntBy); }
    TKeyVal& RecordedBy() { return Field(fRecBy); }
    TKeyVal& RespProvider() { return Field(fRespProv); }
    TKeyVal& Service() { return Field(fService); }
    TKeyVal& Clinic() { return Field(fClinic); }
    TKeyVal& SCTConcept() { return Field(fSCTConcept); }
    TKeyVal& SCTDesignation() { return Field(fSCTDesignation); }
    TKeyVal& WIBXRequested() { return Field(fWIBXRequested); }
    TKeyVal& WIBXComment() { return Field(fWIBXComment); }
    TKeyVal& CodeSystem() { return Field(fCodeSystem); }

    // Field numbers and "10," + n for each comment, in the filer's order.
    const QStringList& FieldList() const { return fFieldList; }
    const std::vector<std::unique_ptr<TComment>>& Comments() const { return fComments; }
    bool CmtIsXHTML() const { return fCmtIsXHTML; }
    const QString& CmtNoEditReason() const { return fCmtNoEditReason; }

    // The code date from a date text the server resolves ("T", "12/01/25"): empty clears it,
    // one the server cannot read gives "0" and no external value.
    void SetCodeDateStr(const QString& Value);

    // Built anew on every read.
    const QStringList& FilerObject();

private:
    QStringList fNewrec, fOrigRec;
    QString fPIFN;
    std::array<TKeyVal, kFieldCount> fFields;
    QStringList fFieldList;
    QStringList fFilerObj;
    bool fCmtIsXHTML = false;
    QString fCmtNoEditReason;
    std::vector<std::unique_ptr<TComment>> fComments;
};

// The user's problem-list settings from the 14 lines of "QLQQPL INIT USER" (line numbers from
// 0); an empty reply leaves the defaults, a shorter one reads the missing lines as empty.
class TPLUserParams : public TObject {
public:
    explicit TPLUserParams(const QStringList& alist);

    bool usPrimeUser = false;
    QString usDefaultView, usCurrentView;
    bool usVerifyTranscribed = true;
    bool usPromptforCopy = false;
    bool usUseLexicon = false;
    bool usReverseChronDisplay = true;
    QString usViewAct = QStringLiteral("A");
    QString usViewProv = QStringLiteral("0^All");
    QString usService, usViewServ, usViewClin;
    QString usViewComments = QStringLiteral("0");
    QString usDefaultContext;
    bool usTesting = false;
    QStringList usClinList, usServList;
    bool usSuppressCodes = false;
};

// "QLQQPL EDIT LOAD": the reply lines into Dest; their number.
int LoadProblemEdit(const QString& PIFN, TStringList& Dest);
// "QLQQPL EDIT SAVE" with the filer lines; the reply lines into Dest, their number. A refusal
// arrives as the server's error.
int SaveProblemEdit(const QString& PIFN, const QString& StationNumber, const QString& Flag, TStringList& Dest,
                    const QString& Extra, const QStringList& FilerLines, qint64 UserDUZ);
// "QLQQPL INIT USER" for the user, who can only be the one signed on.
void LoadProblemUserParams(TStringList& Dest, qint64 UserDUZ);
