#pragma once

#include "common/TabulonDates.h"

#include <QChar>
#include <functional>
#include <optional>

// What the server-call wrappers read of the encounter editor's current encounter data: whether
// there is one, and its visit's date/time and category. The editor lives above this layer, so it
// hands in a reader; without one there is no current encounter data.
struct TCurrentEncounterVisit {
    TTBDateTime VisitDateTime = 0;
    QChar VisitCategory;
};

using TCurrentEncounterReader = std::function<std::optional<TCurrentEncounterVisit>()>;

// Replaces the reader; an empty one means no current encounter data.
void SetCurrentEncounterReader(TCurrentEncounterReader Reader);
std::optional<TCurrentEncounterVisit> CurrentEncounterData();
// The whole day of the current encounter data's visit, 0 when there is none.
TTBDateTime CurrentVisitDay();
