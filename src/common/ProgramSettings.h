#pragma once

#include "platform/StringList.h"

#include <QString>

// The few program-wide settings several subsystems read.

// Height of the bottom button bars of the encounter pages and the base dialogs.
constexpr int ButtonBarHeight = 32;
// Caption of the group encounter form's message boxes (not the application's window title).
inline const QString ApplicationTitle = QStringLiteral("Quorvel");
// The Camp Verrow exposure question and the additional diagnosis sections stay off.
constexpr bool ExtraExposureQuestion = false;
constexpr bool ExtraDiagnosisSections = false;

// Filled by the diagnoses page.
TStringList& EncounterFormDiagnoses();
// Used only when ExtraDiagnosisSections is set.
TStringList& DiagnosisSectionExtras();

// The width of a vertical scroll bar in the application's style, read on the first call.
int VScrollBarWidth();
