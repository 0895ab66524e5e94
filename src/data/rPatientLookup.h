#pragma once

#include "common/TabulonDates.h"
#include "platform/StringList.h"

#include <QString>
#include <memory>

// Finding a patient and what the selection page shows and checks of him.

// DFN^NAME^SSN and date of birth^SSN, sorted by name, in mixed case. Id: the initial and the
// last four digits, or the four alone.
void FindPatientsByLast5(TStringList& Dest, const QString& Id);
void FindRestrictedPatientsByLast5(TStringList& Dest, const QString& Id);
// SSN with or without its hyphens.
void FindPatientsByFullSSN(TStringList& Dest, const QString& SSN);
void FindRestrictedPatientsByFullSSN(TStringList& Dest, const QString& SSN);

// AccessCode -1 when the server did not answer with one: the page takes it for a refusal.
// MessageText holds the message lines, each ended by CR LF.
void CheckSensitiveRecordAccess(const QString& DFN, int& AccessCode, QString& MessageText);
bool SendSensitiveRecordBulletin(const QString& DFN);
// The patients the server finds alike with DFN (the same initial and last four digits), DFN
// himself among them, as DFN^NAME^date of birth as "mmm dd,yyyy"^SSN; nullptr when there are none.
std::unique_ptr<TStringList> SimilarPatientsList(const QString& DFN);
// -1 for a living patient.
TTBDateTime FetchDateOfDeath(const QString& DFN);

struct TPtIDInfo {
    QString Name;
    QString SSN;
    QString DOB;
    QString Age;
    QString Sex;
    QString SCSts;
    QString Vet;
    QString Location;
    QString RoomBed;
};
void LoadPatientIdInfo(const QString& DFN, TPtIDInfo& Info);
// The inquiry report.
void LoadPatientInquiry(TStringList& Dest, const QString& DFN);
// The current patient's visits and appointments in the range, the latest first.
void LoadPatientVisits(TStringList& Dest, TTBDateTime StartDate, TTBDateTime StopDate);
void LoadPatientAdmissions(TStringList& Dest, const QString& DFN);
