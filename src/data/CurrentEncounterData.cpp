#include "CurrentEncounterData.h"

#include <cmath>

namespace {

TCurrentEncounterReader& Reader() {
    static TCurrentEncounterReader reader;
    return reader;
}

} // namespace

void SetCurrentEncounterReader(TCurrentEncounterReader Reader_) {
    Reader() = std::move(Reader_);
}

std::optional<TCurrentEncounterVisit> CurrentEncounterData() {
    return Reader() ? Reader()() : std::nullopt;
}

TTBDateTime CurrentVisitDay() {
    const std::optional<TCurrentEncounterVisit> visit = CurrentEncounterData();
    return visit ? std::floor(visit->VisitDateTime) : 0;
}
