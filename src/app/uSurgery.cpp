/*
 * Asks the server about surgery cases and shapes its replies for display. The answer on whether to
 * show them is kept in SurgeryTabShown and also gates the title check.
 */
#include "uSurgery.h"

#include "common/Pieces.h"
#include "common/TabulonDates.h"
#include "data/uCore.h"
#include "net/QLNet.h"

#include <optional>

namespace {

// Empty means not asked yet, which a plain bool could not tell from a no.
std::optional<bool> SurgeryTabShown;

} // namespace

bool ShowSurgeryTab() {
    if (!SurgeryTabShown) {
        QString reply;
        TryRemoteCallText(QStringLiteral("QLWVX SHOW SURG TAB"), {}, reply, false, QString());
        // Any reply but "1", an empty one included, is remembered as a no.
        SurgeryTabShown = reply == QStringLiteral("1");
    }
    return *SurgeryTabShown;
}

bool IsSurgeryTitle(qint64 Title) {
    if (!ShowSurgeryTab() || Title <= 0)
        return false;
    QString reply;
    TryRemoteCallText(QStringLiteral("PEK IS THIS A SURGERY?"), {Title}, reply, false, QString());
    return reply == QStringLiteral("1");
}

void LoadSurgeryCases(TStringList& Dest) {
    TStringList cases;
    TryRemoteCallList(QStringLiteral("QLWVX CASELIST"), {CurrentPatientDFN()}, cases, false);
    Dest.Clear();
    if (cases.Count() == 0) {
        Dest.Add(QStringLiteral("-1^No Cases Found"));
        return;
    }
    // Sorted on the raw dates, then read backwards for the latest first; formatting has to wait,
    // as "mmm" dates would sort by month name.
    SortByPiece(cases, u'^', 3);
    for (int i = cases.Count() - 1; i >= 0; --i)
        Dest.Add(cases[i]);
    FormatDatePieces(QStringLiteral("mmm dd,yy hh:nn"), Dest, u'^', 3, false);
}

void ClearSurgeryCache() {
    SurgeryTabShown.reset();
}
