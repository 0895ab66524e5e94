/*
 * Fetches patient lists and the lists they are chosen from, puts them in display order and hands
 * them to the caller's Dest. Patient lists mostly run through Deliver, which sorts, changes case
 * and replaces Dest in that order. Clinic lists are sorted beforehand and get their appointment
 * column in between. The sort preference is asked of the server again for each list that depends
 * on it.
 */
#include "rPatientLists.h"

#include "ReplyLines.h"

#include "common/Pieces.h"
#include "common/QLStringList.h"
#include "common/TabulonDates.h"
#include "common/TextHelpers.h"

namespace {

void LoadMixedCase(TStringList& Dest, const QString& RPCName) {
    SetLines(Dest, MixedCase(CallLines(RPCName, {})));
}

// Lines is sorted (unless no pieces are named: the sort is not stable), put in mixed case and
// handed over.
void Deliver(TStringList& Dest, TQLStringList& Lines, const QList<int>& SortPieces) {
    // An empty SortPieces keeps the order the caller has already made; another sort could shuffle
    // lines with equal keys.
    if (!SortPieces.isEmpty())
        Lines.SortByPieces(SortPieces, u'^');
    ToMixedCaseList(Lines);
    SetLines(Dest, Lines.ToQStringList());
}

void LoadSortedByName(TStringList& Dest, const QString& RPCName, const TRPCArgs& Params) {
    TQLStringList lines;
    lines.AddStrings(CallLines(RPCName, Params));
    // Piece 2 is the patient's name.
    Deliver(Dest, lines, {2});
}

// A clinic's line shows its appointment in piece 3 and keeps the clinic's own text last.
void ShowAppointmentTimes(TQLStringList& Lines) {
    for (int i = 0; i < Lines.Count(); ++i) {
        QString line = Lines[i];
        const QString clinicText = Piece(line, u'^', 3);
        // A line A^B^text^date becomes A^B^formatted date^date^text. The raw date stays in piece
        // 4, and a missing or unreadable one is formatted as 0.
        SetPiece(line, u'^', 3,
                 FormatTBDateTime(QStringLiteral("hh:nn  mmm dd, yyyy"), StrToFloatDef(Piece(line, u'^', 4), 0)));
        Lines.SetStrings(i, line + u'^' + clinicText);
    }
}

// Gives the pieces to sort by, the first deciding and the later ones breaking ties: "S" goes by
// piece 3, then 8, then name. A letter not listed here, such as the default "A", sorts by name
// alone.
QList<int> CombinationSort(const QString& Sort) {
    if (Sort == QStringLiteral("S"))
        return {3, 8, 2};
    if (Sort == QStringLiteral("P"))
        return {8, 2};
    if (Sort == QStringLiteral("T"))
        return {5};
    return {2};
}

} // namespace

QString DefaultListSource() {
    const QString line = RemoteCallText(QStringLiteral("QLQPT DEFAULT LIST SOURCE"), {});
    // Keeps pieces 2 and 3 with the "^" between them: "a^b^c" gives "b^c".
    return line.isEmpty() ? QString() : Pieces(line, u'^', 2, 3);
}

QString DefaultListSort() {
    const QString sort = RemoteCallText(QStringLiteral("QLQPT DEFAULT LIST SORT"), {});
    // "A" matches none of the letters the loaders test for, so without a stored preference the
    // lists come out by name.
    return sort.isEmpty() ? QStringLiteral("A") : sort;
}

void LoadSpecialtyList(TStringList& Dest) {
    LoadMixedCase(Dest, QStringLiteral("QLQPT SPECIALTIES"));
}

void LoadTeamList(TStringList& Dest) {
    LoadMixedCase(Dest, QStringLiteral("QLQPT TEAMS"));
}

void LoadPTeamList(TStringList& Dest) {
    LoadMixedCase(Dest, QStringLiteral("QLQPT PTEAMPR"));
}

void LoadWardList(TStringList& Dest) {
    // Wards keep the server's spelling, unlike specialties and teams, which go through MixedCase.
    SetLines(Dest, CallLines(QStringLiteral("QLQPT WARDS"), {}));
}

void LoadClinicDateRanges(TStringList& Dest) {
    SetLines(Dest, CallLines(QStringLiteral("QLWPT CLINRNG"), {}));
}

QString DefaultClinicDateRange() {
    return RemoteCallText(QStringLiteral("QLQPT DEFAULT CLINIC DATE RANG"), {});
}

void LoadDefaultPatientList(TStringList& Dest) {
    const QString sort = DefaultListSort();
    TQLStringList lines;
    lines.AddStrings(CallLines(QStringLiteral("QLQPT DEFAULT PATIENT LIST"), {}));
    const QString source = RemoteCallText(QStringLiteral("QLWPT DFLTSRC"), {});
    // Order by name holds for sources not handled below, and for a ward unless the preference is
    // "R".
    QList<int> order{2};
    if (source == QStringLiteral("C")) {
        // With "P" the clinic list follows the raw appointment value in piece 4, otherwise the
        // name.
        lines.SortByPieces({sort == QStringLiteral("P") ? 4 : 2}, u'^');
        ShowAppointmentTimes(lines);
        // Already sorted, so Deliver is told not to sort again.
        order = {};
    } else if (source == QStringLiteral("M")) {
        order = CombinationSort(sort);
    } else if (source == QStringLiteral("W") && sort == QStringLiteral("R")) {
        // Piece 3 decides and the name orders lines that share it.
        order = {3, 2};
    }
    Deliver(Dest, lines, order);
}

void LoadProviderPatients(TStringList& Dest, qint64 ProviderIEN) {
    LoadSortedByName(Dest, QStringLiteral("QLQPT PROVIDER PATIENTS"), {ProviderIEN});
}

void LoadTeamPatients(TStringList& Dest, qint64 TeamIEN) {
    LoadSortedByName(Dest, QStringLiteral("QLQPT TEAM PATIENTS"), {TeamIEN});
}

void LoadPTeamPatients(TStringList& Dest, qint64 TeamIEN) {
    LoadSortedByName(Dest, QStringLiteral("QLQPT PTEAM PATIENTS"), {TeamIEN});
}

void LoadSpecialtyPatients(TStringList& Dest, qint64 SpecialtyIEN) {
    LoadSortedByName(Dest, QStringLiteral("QLQPT SPECIALTY PATIENTS"), {SpecialtyIEN});
}

void LoadClinicPatients(TStringList& Dest, qint64 ClinicIEN, const QString& StartText, const QString& StopText) {
    TQLStringList lines;
    lines.AddStrings(CallLines(QStringLiteral("QLQPT CLINIC PATIENTS"), {ClinicIEN, StartText, StopText}));
    // Same order and steps as the clinic case of LoadDefaultPatientList; a change to one belongs
    // in the other as well.
    lines.SortByPieces({DefaultListSort() == QStringLiteral("P") ? 4 : 2}, u'^');
    ShowAppointmentTimes(lines);
    Deliver(Dest, lines, {});
}

void LoadWardPatients(TStringList& Dest, qint64 WardIEN) {
    TQLStringList lines;
    lines.AddStrings(CallLines(QStringLiteral("QLWPT BYWARD"), {WardIEN}));
    // A single sort piece here: with "R", lines equal in piece 3 have no promised order among
    // themselves.
    Deliver(Dest, lines, {DefaultListSort() == QStringLiteral("R") ? 3 : 2});
}

void LoadTopPatients(TStringList& Dest) {
    LoadMixedCase(Dest, QStringLiteral("QLWPT TOP"));
}

QString MakeRestrictedPatientList(const QString& ListId) {
    return RemoteCallText(QStringLiteral("QLQPT MAKE RPL"), {ListId});
}

int ReadRestrictedPatientList(TStringList& Dest, const QString& ListId, const QString& StartFrom, int Direction) {
    SetLines(Dest, MixedCase(TryCallLines(QStringLiteral("QLQPT READ RPL"), {ListId, StartFrom, Direction})));
    // The count is of the page just loaded, not of the whole restricted list; 0 means this page
    // brought no rows.
    return Dest.Count();
}

void ListAllPatients(TStringList& Dest, const QString& StartFrom, int Direction) {
    // Replaces Dest with this page alone, so a caller collecting several pages has to keep the
    // earlier ones itself.
    SetLines(Dest, MixedCase(TryCallLines(QStringLiteral("QLWPT LIST ALL"), {StartFrom, Direction})));
}
