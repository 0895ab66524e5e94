/*
 * Runs the server calls that search for patients and read one patient's details, and reshapes the
 * replies into lines or fields ready to show. The four searches differ in call name and in how
 * they clean the typed id, and share FindPatients for sorting and formatting. The loaders that
 * rewrite lines work on a local list and hand it to Dest at the end, so Dest is not touched while
 * lines are half done. Except for the visits, which read the global Patient and so need one
 * selected, the patient comes in as an argument.
 */
#include "rPatientLookup.h"

#include "Patient.h"
#include "PatientIds.h"
#include "ReplyLines.h"
#include "uCore.h"

#include "common/ListHelpers.h"
#include "common/Pieces.h"
#include "common/TextHelpers.h"

namespace {

// The date of birth and the identifier, as people read them, in piece 3.
void FindPatients(TStringList& Dest, const QString& RPCName, const QString& Id) {
    TStringList lines;
    lines.AddStrings(CallLines(RPCName, {Id.toUpper()}));
    SortByPiece(lines, u'^', 2);
    for (int i = 0; i < lines.Count(); ++i) {
        QString line = lines[i];
        QString date = Piece(line, u'^', 3);
        if (LooksLikeTBDate(date))
            date = FormatTBDateTimeStr(QStringLiteral("mmm d, yyyy"), date);
        QString ssn = Piece(line, u'^', 4);
        if (LooksLikeSSN(ssn))
            ssn = FormatSSN(ssn);
        // Both values are read before this step because piece 3 is overwritten: 7^NAME^date^ssn
        // becomes 7^NAME^ssn   date^ssn, with piece 4 keeping the number as the server sent it.
        SetPiece(line, u'^', 3, ssn + QStringLiteral("   ") + date);
        lines.SetStrings(i, ToMixedCase(line));
    }
    AssignLines(lines, Dest);
}

QString WithoutHyphens(const QString& SSN) {
    return QString(SSN).remove(u'-');
}

} // namespace

void FindPatientsByLast5(TStringList& Dest, const QString& Id) {
    FindPatients(Dest, QStringLiteral("QLWPT LAST5"), Id);
}

void FindRestrictedPatientsByLast5(TStringList& Dest, const QString& Id) {
    FindPatients(Dest, QStringLiteral("QLWPT LAST5 RPL"), Id);
}

void FindPatientsByFullSSN(TStringList& Dest, const QString& SSN) {
    FindPatients(Dest, QStringLiteral("QLWPT FULLSSN"), WithoutHyphens(SSN));
}

void FindRestrictedPatientsByFullSSN(TStringList& Dest, const QString& SSN) {
    FindPatients(Dest, QStringLiteral("QLWPT FULLSSN RPL"), WithoutHyphens(SSN));
}

void CheckSensitiveRecordAccess(const QString& DFN, int& AccessCode, QString& MessageText) {
    // Set before the call, so an empty reply or an error raised by the call leaves a refusal and
    // not a stale code.
    AccessCode = -1;
    MessageText.clear();
    const QStringList reply = CallLines(QStringLiteral("HJ SENSITIVE RECORD ACCESS"), {DFN});
    if (reply.isEmpty())
        return;
    bool ok = false;
    const int code = reply.first().toInt(&ok);
    // toInt gives 0 for text that is no number, which could pass for a real code, so ok decides:
    // "2" gives 2, "abc" gives -1. The message lines are still collected in that case.
    AccessCode = ok ? code : -1;
    for (const QString& line : reply.mid(1))
        MessageText += line + QStringLiteral("\r\n");
}

bool SendSensitiveRecordBulletin(const QString& DFN) {
    return RemoteCallText(QStringLiteral("HJ SENSITIVE RECORD BULLETIN"), {DFN}) == QStringLiteral("1");
}

std::unique_ptr<TStringList> SimilarPatientsList(const QString& DFN) {
    const QStringList reply = CallLines(QStringLiteral("HJ CHK BS5 XREF ARRAY"), {DFN});
    if (reply.value(0) != QStringLiteral("1"))
        return nullptr;
    auto similar = std::make_unique<TStringList>();
    // Piece 1 is a flag for the line and is dropped, so the rest moves one to the left:
    // 1^12^NAME^date^ssn gives 12^NAME^date^ssn. A line flagged otherwise is skipped.
    for (const QString& line : reply.mid(1))
        if (Piece(line, u'^', 1) == QStringLiteral("1"))
            similar->Add(Piece(line, u'^', 2) + u'^' + Piece(line, u'^', 3) + u'^' +
                         FormatTBDateTimeStr(QStringLiteral("mmm dd,yyyy"), Piece(line, u'^', 4)) + u'^' +
                         Piece(line, u'^', 5));
    return similar;
}

TTBDateTime FetchDateOfDeath(const QString& DFN) {
    return MakeTBDateTime(RemoteCallText(QStringLiteral("QLWPT DIEDON"), {DFN}));
}

void LoadPatientIdInfo(const QString& DFN, TPtIDInfo& Info) {
    const QString line = RemoteCallText(QStringLiteral("QLWPT ID INFO"), {DFN});
    const auto piece = [&](int n) { return Piece(line, u'^', n); };
    Info.Name = ToMixedCase(piece(8));
    Info.SSN = LooksLikeSSN(piece(1)) ? FormatSSN(piece(1)) : piece(1);
    Info.DOB = LooksLikeTBDate(piece(2)) ? FormatTBDateTimeStr(QStringLiteral("mmm dd,yyyy"), piece(2)) : piece(2);
    // No piece fills the age; emptying it keeps a reused Info from showing an earlier patient's.
    Info.Age.clear();
    const QString sex = piece(3).toUpper();
    Info.Sex = sex.startsWith(u'F') ? QStringLiteral("Female")
               : sex.startsWith(u'M') ? QStringLiteral("Male")
                                      : QStringLiteral("Unknown");
    Info.Vet = piece(4) == QStringLiteral("Y") ? QStringLiteral("Veteran") : QString();
    Info.SCSts = piece(5).isEmpty() ? QString() : piece(5) + QStringLiteral("% Service Connected");
    Info.Location = piece(6);
    Info.RoomBed = piece(7);
}

void LoadPatientInquiry(TStringList& Dest, const QString& DFN) {
    SetLines(Dest, CallLines(QStringLiteral("QLWPT PTINQ"), {DFN}));
}

void LoadPatientVisits(TStringList& Dest, TTBDateTime StartDate, TTBDateTime StopDate) {
    TStringList lines;
    lines.AddStrings(MixedCase(CallLines(QStringLiteral("QLWCV VST"), {Patient->DFN(), StartDate, StopDate, 1})));
    // Reversing the reply puts the latest first, which relies on the server sending the oldest
    // first.
    InvertList(lines);
    FormatDatePieces(QStringLiteral("mmm dd,yyyy hh:nn"), lines, u'^', 2, true);
    AssignLines(lines, Dest);
}

void LoadPatientAdmissions(TStringList& Dest, const QString& DFN) {
    TStringList lines;
    lines.AddStrings(CallLines(QStringLiteral("QLWPT ADMITLST"), {DFN}));
    for (int i = 0; i < lines.Count(); ++i) {
        QString line = lines[i];
        // Piece 1 stays as the raw date; its readable form goes into piece 5 and replaces what was
        // there.
        SetPiece(line, u'^', 5, FormatTBDateTimeStr(QStringLiteral("mmm dd, yyyy hh:nn"), Piece(line, u'^', 1)));
        lines.SetStrings(i, line);
    }
    AssignLines(lines, Dest);
}
