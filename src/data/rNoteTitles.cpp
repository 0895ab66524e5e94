/*
 * Answers questions about note titles: the personal titles, the defaults and the site parameters
 * come from caches shared through PEKCaches.h, the rest from server calls whose replies are not
 * kept here. ListNoteTitlesShort adds to the caller's Dest, while the other list functions replace
 * its lines.
 */
#include "rNoteTitles.h"

#include "Encounter.h"
#include "PEKCaches.h"
#include "ReplyLines.h"
#include "uCore.h"

#include "common/Pieces.h"

namespace {

constexpr int kProgressNotes = 3;

bool TitleFlag(const QString& RPCName, qint64 Title) {
    // Nothing but a reply of exactly "1" is a yes; an empty reply is a no.
    return Title > 0 && RemoteCallText(RPCName, {Title}) == QStringLiteral("1");
}

} // namespace

qint64 DefaultNoteTitle() {
    return NoteTitles().DfltTitle;
}

QString DefaultNoteTitleName() {
    return NoteTitles().DfltTitleName;
}

void ListNoteTitlesShort(TStringList& Dest) {
    const QStringList& titles = NoteTitles().ShortList;
    if (titles.isEmpty())
        return;
    Dest.AddStrings(titles);
    // Both added lines carry 0 as their title, which IsConsultTitle and IsPRFTitle turn down
    // without a call if one gets picked.
    Dest.Add(QStringLiteral("0^") + QString(72, u'_'));
    Dest.Add(QStringLiteral("0^ "));
}

void LongListOfNoteTitles(TStringList& Dest, const QString& StartFrom, int Direction, bool IDNotesOnly) {
    TRPCArgs params{kProgressNotes, StartFrom, Direction};
    // The fourth argument is sent only when wanted; otherwise the call goes out with three.
    if (IDNotesOnly)
        params += true;
    SetLines(Dest, TryCallLines(QStringLiteral("PEK LONG LIST OF TITLES"), params));
}

bool IsConsultTitle(qint64 Title) {
    return TitleFlag(QStringLiteral("PEK IS THIS A CONSULT?"), Title);
}

bool IsPRFTitle(qint64 Title) {
    return TitleFlag(QStringLiteral("PEK ISPRF"), Title);
}

QString FetchTitlePrintName(qint64 Title) {
    return RemoteCallText(QStringLiteral("PEK GET PRINT NAME"), {Title});
}

void LoadBoilerplate(TStringList& Dest, qint64 Title) {
    SetLines(Dest, CallLines(QStringLiteral("PEK LOAD BOILERPLATE TEXT"),
                             {Title, CurrentPatientDFN(), Encounter->VisitStr()}));
}

bool IsOneVisitNote(qint64 Title, const QString& DFN, const QString& VisitStr) {
    return IntegerReply(RemoteCallText(QStringLiteral("PEK ONE VISIT NOTE?"), {QString::number(Title), DFN, VisitStr})) > 0;
}

bool CanLinkNoteTitle(qint64 Title, QString& Reason) {
    const QString reply = RemoteCallText(QStringLiteral("QLWPEK CANLINK"), {Title});
    const QString answer = Piece(reply, u'^', 1);
    // Reason changes only on "0": an empty reply returns false and leaves the caller's earlier
    // text in it.
    if (answer == QStringLiteral("0"))
        Reason = Piece(reply, u'^', 2);
    return answer == QStringLiteral("1");
}

QString FetchDocumentSiteParameters() {
    return DocumentSiteParameters();
}
