#pragma once

#include "platform/StringList.h"

#include <QString>

// The patient lists of the selection page, by source. Patient lines are DFN^NAME^..., in mixed
// case; what the other pieces hold is the source's.

// Pieces 2 and 3 of the user's default source ("name^type"), "" without one.
QString DefaultListSource();
// Asked on every use; "A" when the server says nothing.
QString DefaultListSort();

void LoadSpecialtyList(TStringList& Dest);
void LoadTeamList(TStringList& Dest);
// The care teams.
void LoadPTeamList(TStringList& Dest);
// In the server's case.
void LoadWardList(TStringList& Dest);
void LoadClinicDateRanges(TStringList& Dest);
// "start^stop", as date expressions.
QString DefaultClinicDateRange();

// Sorted as the source and the user's sort ask; a clinic's appointment time becomes piece 3,
// formatted, and the clinic's own text moves behind the last piece.
void LoadDefaultPatientList(TStringList& Dest);
void LoadProviderPatients(TStringList& Dest, qint64 ProviderIEN);
void LoadTeamPatients(TStringList& Dest, qint64 TeamIEN);
void LoadPTeamPatients(TStringList& Dest, qint64 TeamIEN);
void LoadSpecialtyPatients(TStringList& Dest, qint64 SpecialtyIEN);
void LoadClinicPatients(TStringList& Dest, qint64 ClinicIEN, const QString& StartText, const QString& StopText);
void LoadWardPatients(TStringList& Dest, qint64 WardIEN);
void LoadTopPatients(TStringList& Dest);

// The id of the user's restricted list as built by the server, "" when it could not be built.
QString MakeRestrictedPatientList(const QString& ListId);
// One page of the restricted list; the number of lines.
int ReadRestrictedPatientList(TStringList& Dest, const QString& ListId, const QString& StartFrom, int Direction);
// One page of the long list of all patients.
void ListAllPatients(TStringList& Dest, const QString& StartFrom, int Direction);
