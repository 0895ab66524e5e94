/*
 * Asks the server in one call which of a list of remote procedures it has, and reports the ones it
 * lacks. RunRPCAvailabilityTest drives the check: WarnMissingRPCs passes the fixed list to
 * QueryRPCAvailability and shows a warning when names come back, then the same names go to the
 * call log. Answers are matched to names by position alone, so the list that is sent and the list
 * that is read against the reply must be the same, in the same order.
 */
#include "uQV_RPCAvailability.h"

#include "common/MessageBox.h"
#include "net/QLNet.h"
#include "net/RPCLogWindow.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Spacers and headings of a list of names ask about no procedure.
bool IsSeparator(const QString& Name) {
    // Only a single blank counts as a spacer: "" or two blanks would be treated as a procedure
    // name. A heading such as "--- Notes" matches by its first three characters.
    return Name == QStringLiteral(" ") || Name.startsWith(QStringLiteral("---"));
}

} // namespace

// The check asks about exactly these names, so a procedure the program starts to call is covered
// only once it is added here. Entries may be added or moved freely, since the reply is read
// against the same list that was sent; the order only decides how missing names appear in the
// warning and the log.
QStringList RPCAvailabilityList() {
    // "QLQPT DEFAULT CLINIC DATE RANG" is cut to 30 characters, as the server registers it.
    return {
        QStringLiteral("HJ CHK BS5 XREF ARRAY"),
        QStringLiteral("HJ SENSITIVE RECORD ACCESS"),
        QStringLiteral("HJ SENSITIVE RECORD BULLETIN"),
        QStringLiteral("QLBSMART ISSMNOT"),
        QStringLiteral("QLDEA CSVALUE"),
        QStringLiteral("QLQPT CLINIC PATIENTS"),
        QStringLiteral("QLQPT DEFAULT CLINIC DATE RANG"),
        QStringLiteral("QLQPT DEFAULT LIST SORT"),
        QStringLiteral("QLQPT DEFAULT LIST SOURCE"),
        QStringLiteral("QLQPT MAKE RPL"),
        QStringLiteral("QLQPT PROVIDER PATIENTS"),
        QStringLiteral("QLQPT READ RPL"),
        QStringLiteral("QLQPT SPECIALTIES"),
        QStringLiteral("QLQPT SPECIALTY PATIENTS"),
        QStringLiteral("QLQPT TEAM PATIENTS"),
        QStringLiteral("QLQPT TEAMS"),
        QStringLiteral("QLQPT WARDS"),
        QStringLiteral("QLQQCN ADDCMT"),
        QStringLiteral("QLQQCN ADMIN COMPLETE"),
        QStringLiteral("QLQQCN ASSIGNABLE MED RESULTS"),
        QStringLiteral("QLQQCN ATTACH MED RESULTS"),
        QStringLiteral("QLQQCN CANEDIT"),
        QStringLiteral("QLQQCN DEFAULT REQUEST REASON"),
        QStringLiteral("QLQQCN DETAIL"),
        QStringLiteral("QLQQCN DISCONTINUE"),
        QStringLiteral("QLQQCN EDIT DEFAULT REASON"),
        QStringLiteral("QLQQCN FIND CONSULT"),
        QStringLiteral("QLQQCN FORWARD"),
        QStringLiteral("QLQQCN GET CONSULT"),
        QStringLiteral("QLQQCN GET MED RESULT DETAILS"),
        QStringLiteral("QLQQCN GET ORDER NUMBER"),
        QStringLiteral("QLQQCN GET PROC IEN"),
        QStringLiteral("QLQQCN GET PROC SVCS"),
        QStringLiteral("QLQQCN GET SERVICE IEN"),
        QStringLiteral("QLQQCN GET USER AUTH"),
        QStringLiteral("QLQQCN ISPROSVC"),
        QStringLiteral("QLQQCN LIST"),
        QStringLiteral("QLQQCN MED RESULTS"),
        QStringLiteral("QLQQCN PRINT SF513"),
        QStringLiteral("QLQQCN PROVDX"),
        QStringLiteral("QLQQCN RECEIVE"),
        QStringLiteral("QLQQCN REMOVABLE MED RESULTS"),
        QStringLiteral("QLQQCN REMOVE MED RESULTS"),
        QStringLiteral("QLQQCN SET ACT MENUS"),
        QStringLiteral("QLQQCN SF513 WINDOWS PRINT"),
        QStringLiteral("QLQQCN SHOW SF513"),
        QStringLiteral("QLQQCN SIGFIND"),
        QStringLiteral("QLQQCN STATUS"),
        QStringLiteral("QLQQCN SVC W/SYNONYMS"),
        QStringLiteral("QLQQCN SVCLIST"),
        QStringLiteral("QLQQCN SVCTREE"),
        QStringLiteral("QLQQCN UNRESOLVED"),
        QStringLiteral("QLQQCN URGENCIES"),
        QStringLiteral("QLQQCN2 GET CONTEXT"),
        QStringLiteral("QLQQCN2 GET PREREQUISITE"),
        QStringLiteral("QLQQCN2 SAVE CONTEXT"),
        QStringLiteral("QLQQCN2 SCHEDULE CONSULT"),
        QStringLiteral("QLUTL4 DLL"),
        QStringLiteral("QLWCH LOADSIZ"),
        QStringLiteral("QLWWEXA DYT LABEL"),
        QStringLiteral("QLWDCN32 DEF"),
        QStringLiteral("QLWDCN32 NEWDLG"),
        QStringLiteral("QLWDCN32 ORDRMSG"),
        QStringLiteral("QLWDCN32 PROCEDURES"),
        QStringLiteral("QLWDXQ GETQLST"),
        QStringLiteral("QLWQV AUTHUSR"),
        QStringLiteral("QLWQV QVLOC"),
        QStringLiteral("QLWQV IDTVALID"),
        QStringLiteral("QLWQV MAXFRQ"),
        QStringLiteral("QLWLEX GETI10DX"),
        QStringLiteral("QLWQLB GETDATA"),
        QStringLiteral("QLWQLB GETSORT"),
        QStringLiteral("QLWQLB UNSIG ORDERS FOLLOWUP"),
        QStringLiteral("QLWJOV ACTIVE PROV"),
        QStringLiteral("QLWJOV CPTMODS"),
        QStringLiteral("QLWJOV CPTREQD"),
        QStringLiteral("QLWJOV DELETE"),
        QStringLiteral("QLWJOV GAFURL"),
        QStringLiteral("QLWJOV GET DX TEXT"),
        QStringLiteral("QLWJOV GET EXCLUDED"),
        QStringLiteral("QLWJOV GET VISIT"),
        QStringLiteral("QLWJOV GETSVC"),
        QStringLiteral("QLWJOV I10IMPDT"),
        QStringLiteral("QLWJOV ICDVER"),
        QStringLiteral("QLWJOV NOTEVSTR"),
        QStringLiteral("QLWJOV JOV4NOTE"),
        QStringLiteral("QLWJOV SAVE"),
        QStringLiteral("QLWJOV SCDIS"),
        QStringLiteral("QLWJOV SCSEL"),
        QStringLiteral("QLWJOV VISIT"),
        QStringLiteral("QLWJOV4 LEX"),
        QStringLiteral("QLWPT BYWARD"),
        QStringLiteral("QLWPT CLINRNG"),
        QStringLiteral("QLWPT DFLTSRC"),
        QStringLiteral("QLWPT ENCTITL"),
        QStringLiteral("QLWPT FULLSSN"),
        QStringLiteral("QLWPT FULLSSN RPL"),
        QStringLiteral("QLWPT ID INFO"),
        QStringLiteral("QLWPT INPLOC"),
        QStringLiteral("QLWPT LAST5"),
        QStringLiteral("QLWPT LAST5 RPL"),
        QStringLiteral("QLWPT LIST ALL"),
        QStringLiteral("QLWPT PTINQ"),
        QStringLiteral("QLWPT SELECT"),
        QStringLiteral("QLWPT SHARE"),
        QStringLiteral("QLWPT TOP"),
        QStringLiteral("QLWPT1 PRCARE"),
        QStringLiteral("QLWRP GET DEFAULT PRINTER"),
        QStringLiteral("QLWPEK CANLINK"),
        QStringLiteral("QLWPEK GET LISTBOX ITEM"),
        QStringLiteral("QLWPEK GET SAVED CP FIELDS"),
        QStringLiteral("QLWPEK GET PEK CONTEXT"),
        QStringLiteral("QLWU CLINLOC"),
        QStringLiteral("QLWU DT"),
        QStringLiteral("QLWU EXTNAME"),
        QStringLiteral("QLWU GBLREF"),
        QStringLiteral("QLWU GENERIC"),
        QStringLiteral("QLWU HASKEY"),
        QStringLiteral("QLWU NEWPERS"),
        QStringLiteral("QLWU NPHASKEY"),
        QStringLiteral("QLWU OVERDL"),
        QStringLiteral("QLWU PARAM"),
        QStringLiteral("QLWU PATCH"),
        QStringLiteral("QLWU USERINFO"),
        QStringLiteral("QLWU VALIDSIG"),
        QStringLiteral("QLWU VERSION"),
        QStringLiteral("QLWU VERSRV"),
        QStringLiteral("QLWU1 NAMECVT"),
        QStringLiteral("PEK AUTHORIZATION"),
        QStringLiteral("PEK GET ALERT INFO"),
        QStringLiteral("PEK GET DEFAULT PROVIDER"),
        QStringLiteral("PEK GET DOCUMENT PARAMETERS"),
        QStringLiteral("PEK GET PERSONAL PREFERENCES"),
        QStringLiteral("PEK GET PRINT NAME"),
        QStringLiteral("PEK GET REQUEST"),
        QStringLiteral("PEK GET SITE PARAMETERS"),
        QStringLiteral("PEK HAS AUTHOR SIGNED?"),
        QStringLiteral("PEK ID ATTACH ENTRY"),
        QStringLiteral("PEK ID CAN ATTACH"),
        QStringLiteral("PEK ID CAN RECEIVE"),
        QStringLiteral("PEK ID DETACH ENTRY"),
        QStringLiteral("PEK IS THIS A CLINPROC?"),
        QStringLiteral("PEK IS THIS A CONSULT?"),
        QStringLiteral("PEK ISPRF"),
        QStringLiteral("PEK JUSTIFY DELETE?"),
        QStringLiteral("PEK LOCK RECORD"),
        QStringLiteral("PEK ONE VISIT NOTE?"),
        QStringLiteral("PEK PERSONAL TITLE LIST"),
        QStringLiteral("PEK PRINT RECORD"),
        QStringLiteral("PEK REQUIRES COSIGNATURE"),
        QStringLiteral("PEK SIGN RECORD"),
        QStringLiteral("PEK USER INACTIVE?"),
        QStringLiteral("PEK WAS THIS SAVED?"),
        QStringLiteral("PEK WHICH SIGNATURE ACTION"),
    };
}

// Sends all names in a single call and then walks names and reply side by side. Separators are
// sent too, so they need a reply line of their own like any other entry.
bool QueryRPCAvailability(const QStringList& Names, TStringList& Dest, const QString& Mode) {
    TStringList names;
    names.Assign(Names);
    TStringList reply;
    // A call that cannot be made leaves the reply empty, which the count below refuses.
    TryRemoteCallList(QStringLiteral("KOF ARE RPCS AVAILABLE"), {QStringLiteral("L"), names}, reply, false);
    // Emptied before the count is checked, so a caller never finds lines of an earlier query in
    // Dest after a False.
    Dest.Clear();
    // Three names answered by two lines cannot be paired up, so the whole reply is refused rather
    // than read in part. Past this point reply[i] exists for every i in the loop. An empty Names
    // with an empty reply passes and gives True with nothing in Dest.
    if (reply.Count() != names.Count())
        return false;
    // The comparison is case-sensitive: "All" selects the list of missing names, just as "Missing"
    // does.
    const bool all = Mode == QStringLiteral("all");
    for (int i = 0; i < names.Count(); ++i) {
        // Only the exact text "1" means the procedure is there; any other answer, an empty line
        // included, counts as missing unless the name is a separator.
        const bool missing = reply[i] != QStringLiteral("1") && !IsSeparator(names[i]);
        // For "QLWU DT" a reply of "0" gives "0 ? QLWU DT", and "1" gives "1   QLWU DT", with a
        // blank in place of the mark so that the names stay aligned.
        if (all)
            Dest.Add(reply[i] + u' ' + (missing ? u'?' : u' ') + u' ' + names[i]);
        else if (missing)
            Dest.Add(names[i]);
    }
    return true;
}

void WarnMissingRPCs(TStringList& Missing) {
    // The query clears Missing before filling it, so whatever the caller left there does not reach
    // the warning. "Missing" is simply a mode other than "all", which yields bare names.
    QueryRPCAvailability(RPCAvailabilityList(), Missing, QStringLiteral("Missing"));
    // The two line breaks after the sentence leave an empty line above the names, which Text()
    // joins into one string.
    if (Missing.Count() > 0)
        ShowMessageBox(QStringLiteral("The following RPC might be missing:") + kCRLF + kCRLF + Missing.Text(),
                       QStringLiteral("RPC Check"), MB_ICONWARNING);
}

void RunRPCAvailabilityTest() {
    // One list carries the result from the warning to the log, so both show the same answer and
    // the server is asked only once.
    TStringList missing;
    WarnMissingRPCs(missing);
    // The log is made ready before the entry below is written to it. That entry is written whether
    // or not a warning was shown.
    EnsureRPCLog();
    LogToRPCLog(missing.Text(), QStringLiteral("Missing RPC List"), true);
}
