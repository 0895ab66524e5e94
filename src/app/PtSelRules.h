#pragma once

#include "common/TabulonDates.h"
#include "platform/StringList.h"

#include <QString>
#include <optional>

// What the selection page decides, apart from its widgets: which list a source loads and how the
// page names it, what the checks before an addition ask and answer, and how the group list sorts.

// The source types of the list-source radio items, by index: All 19, Wards 17, Team/Personal 13,
// Specialties 14, Providers 12, Clinics 16, Velto 18; anything else the user's default list, 11.
int SourceTypeOfIndex(int Index);

// How the source list shows: none (All, No Default), paged from the server (providers,
// clinics) or loaded at once (wards, teams, specialties, care teams).
enum class TSourceMode { Hide, Long, Short };
TSourceMode SourceModeOfIndex(int Index);
// "Select " and what the radio item names, "Select " alone for the others.
QString SourceListCaption(int Index);

// What "Select a ...", the patient list's first row, names; "" for the sources that name none.
QString SourceTypeName(int SrcType);

// The display columns of the patient list for the source and the user's default source.
struct TPtListColumns {
    QString Pieces;
    QString TabPositions;
};
TPtListColumns PatientListColumns(int SrcType, const QString& DfltSrc, const QString& DfltSrcType);

// The key of the list the source loads; nothing for a clinic without an appointment range, which
// loads nothing at all.
std::optional<QString> PatientListKey(int SrcType, qint64 IEN, const QString& RangeID);

// The patient list's label once a list is loaded, from the label the source gave it (Current).
// ListShown: the source list is shown, with ListText in its edit; EntryUpdated: piece 3 of the
// chosen entry, when one is chosen.
QString PatientListLabel(const QString& Current, int SrcType, bool ListShown, const QString& ListText,
                         bool EntrySelected, const QString& EntryUpdated);

// The start a page of the patient list asks from: past the top list, the last row's DFN goes in
// front (LastRowDFN, "" while only the top list is loaded), its last character dropped going
// back; an alias row's mark is cut off.
QString PatientPageStart(const QString& LastRowDFN, const QString& StartFrom, int Direction);
// Every row listed by another name than the patient's own (piece 6) is marked " -- ALIAS".
void MarkAliasRows(TStringList& Rows);

// What the sensitive-record check shows for the server's code: nothing at all for 0.
struct TSensitivePrompt {
    bool Shown = false;
    QString Text;
    QString Caption;
    int Flags = 0;
};
TSensitivePrompt SensitiveRecordPrompt(int Code, const QString& Message);
// Whether the patient may be added, given the answer to the prompt (any value when none is shown).
bool SensitiveRecordPasses(int Code, int Answer);
// The restricted record answered Yes: the server is told that the record was opened.
bool SensitiveRecordNeedsBulletin(int Code, int Answer);

// The deceased patient's question for the date of death.
QString DeceasedQuestion(TTBDateTime DateOfDeath);

// The selected patients' sort: clicking the sort column flips the direction, another column
// becomes the sort column in descending order.
void NextSortState(int ClickedColumn, int& SortColumn, bool& Ascending);
// Case-sensitive ordinal order of two cell texts, reversed when descending: true when A goes first.
bool SortsBefore(const QString& A, const QString& B, bool Ascending);

// The removals spoken to a screen reader.
QString RemovedSpeech(int RemovedCount);
