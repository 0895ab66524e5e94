/*
 * Asks the server about the user, the patient and the encounter and unpacks each caret-delimited
 * reply into a record the caller hands in. The piece numbers are the contract with the server: a
 * wrong one fills a field with its neighbour's value and raises no error.
 */
#include "rCoreObjects.h"

#include "PatientIds.h"
#include "ReplyLines.h"
#include "rServerDate.h"

#include "common/Pieces.h"
#include "net/QLNet.h"

namespace {

// Only text that is no number gives Default; a sent "0" is kept. An empty piece 8 therefore makes
// DTIME 300, but "0" makes it 0.
int IntOr(const QString& Text, int Default) {
    bool ok = false;
    const int value = Text.toInt(&ok);
    return ok ? value : Default;
}


} // namespace

void LoadUserInfo(TUserInfo& Info) {
    const QString line = RemoteCallText(QStringLiteral("QLWU USERINFO"), {});
    const auto piece = [&](int n) { return Piece(line, u'^', n); };
    const auto flag = [&](int n) { return piece(n) == QStringLiteral("1"); };
    Info.DUZ = IENOf(piece(1));
    Info.Name = piece(2);
    Info.UserClass = IntOr(piece(3), 0);
    Info.CanSignOrders = flag(4);
    Info.IsProvider = flag(5);
    Info.OrderRole = IntOr(piece(6), 0);
    Info.NoOrdering = flag(7);
    Info.DTIME = IntOr(piece(8), 300);
    Info.CountDown = IntOr(piece(9), 10);
    Info.EnableVerify = flag(10);
    Info.NotifyAppsWM = flag(11);
    Info.PtMsgHang = IntOr(piece(12), 5);
    Info.Domain = piece(13);
    Info.Service = IENOf(piece(14));
    Info.AutoSave = IntOr(piece(15), 180);
    Info.InitialTab = IntOr(piece(16), 1);
    Info.UseLastTab = flag(17);
    // This flag is reversed: "1" withholds web access, so an empty piece grants it.
    Info.WebAccess = piece(18) != QStringLiteral("1");
    Info.DisableHold = flag(19);
    Info.IsRPL = piece(20);
    Info.RPLList = piece(21);
    Info.HasCorTabs = flag(22);
    Info.HasRptTab = flag(23);
    Info.StationNumber = piece(24);
    Info.GECStatusCheck = flag(25);
    Info.IsProductionAccount = flag(26);
    // Set by "0", unlike the flags around it; an empty piece leaves it false.
    Info.EnableActOneStep = piece(27) == QStringLiteral("0");
    Info.JobNumber = piece(28);
    Info.IsReportsOnly = Info.HasRptTab && !Info.HasCorTabs;
    // HasCorTabs overrides the restricted list: an IsRPL of "1" becomes "0", while RPLList keeps
    // the text the server sent.
    if (Info.HasCorTabs && Info.IsRPL == QStringLiteral("1")) {
        Info.IsRPL = QStringLiteral("0");
        Info.IsReportsOnly = false;
    }
    Info.ToolsRptEdit = true;
}

QString FetchDefaultPrinter(qint64 UserIEN, qint64 Location) {
    return RemoteCallText(QStringLiteral("QLWRP GET DEFAULT PRINTER"), {UserIEN, Location});
}

bool IsQVUserAuthorized() {
    return RemoteCallText(QStringLiteral("QLWQV AUTHUSR"), {}) == QStringLiteral("1");
}

void SelectPatient(const QString& DFN, TPtSelect& Info) {
    QString line;
    TryRemoteCallText(QStringLiteral("QLWPT SELECT"), {DFN}, line, false, QString());
    const auto piece = [&](int n) { return Piece(line, u'^', n); };
    // Nothing of an earlier patient may remain: Sex is assigned only when its piece has text, and
    // fields such as Attending are not filled here at all.
    Info = TPtSelect();
    Info.Name = piece(1);
    Info.ICN = piece(14);
    Info.SSN = FormatSSN(piece(4));
    Info.DOB = MakeTBDateTime(piece(3));
    Info.Age = IntOr(piece(15), 0);
    // front() needs a non-empty string; without one Sex keeps its default 'U'.
    if (!piece(2).isEmpty())
        Info.Sex = piece(2).front();
    Info.LocationIEN = IENOf(piece(5));
    Info.Location = piece(6);
    Info.RoomBed = piece(7);
    Info.SpecialtyIEN = IENOf(piece(16));
    Info.SpecialtySvc = piece(17);
    Info.CWAD = piece(8);
    Info.Restricted = piece(9) == QStringLiteral("1");
    Info.AdmitTime = MakeTBDateTime(piece(10));
    Info.ServiceConnected = piece(12) == QStringLiteral("1");
    Info.SCPercent = IntOr(piece(13), 0);
}

void LoadEncounterText(const QString& DFN, qint64 Location, qint64 Provider, TEncounterText& Text) {
    const QString line = RemoteCallText(QStringLiteral("QLWPT ENCTITL"), {DFN, Location, Provider});
    // Filled by position, so the pieces must stay in the order of the members of TEncounterText.
    Text = {Piece(line, u'^', 1), Piece(line, u'^', 2), Piece(line, u'^', 3), Piece(line, u'^', 4)};
}

TTBDateTime FetchICD10Date() {
    const QString date = RemoteCallText(QStringLiteral("QLWJOV I10IMPDT"), {});
    // The year counts from 1700: 3141001 is 1700 + 314 = 2014, month 10, day 01.
    return date.isEmpty() ? 3141001 : FetchServerDate(date);
}
