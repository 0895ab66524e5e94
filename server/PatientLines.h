#pragma once

#include "ClinicalCalls.h"
#include "PatientStore.h"

#include <QStringList>

// The '^' lines the patient lists and look-ups answer with; piece 1 is always the DFN and
// piece 2 the name.

// "DFN^NAME"
QString NameLine(const PatientRecord& patient);
QStringList NameLines(const QList<PatientRecord>& patients);
// "DFN^NAME^room-bed"
QStringList WardLines(const QList<PatientRecord>& patients);
// "DFN^NAME^DOB^SSN", the look-ups' form.
QStringList LookupLines(const QList<PatientRecord>& patients);
// Eight pieces, "DFN^NAME^clinic^appointment^^^^": the client moves piece 3 behind the last.
// The clinic's appointments in the range, of the patients the store shows.
QStringList ClinicLines(const PatientStore& patients, qint64 clinic, const DateRange& range);
