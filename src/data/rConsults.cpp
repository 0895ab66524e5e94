/*
 * Two of the questions send the same call for the current patient and differ only in how they read
 * its reply.
 */
#include "rConsults.h"

#include "ReplyLines.h"
#include "uCore.h"

#include "common/Pieces.h"
#include "net/QLNet.h"

TUnresolvedConsultFlags UnresolvedConsultFlags;

namespace {

QString UnresolvedReply() {
    return RemoteCallText(QStringLiteral("QLQQCN UNRESOLVED"), {CurrentPatientDFN()});
}

} // namespace

bool HasUnresolvedConsults() {
    return UnresolvedReply() == QStringLiteral("1");
}

void LoadUnresolvedConsultFlags() {
    const QString reply = UnresolvedReply();
    // "1^1" sets both flags here, while HasUnresolvedConsults, comparing the whole reply, answers
    // false to it.
    UnresolvedConsultFlags = {Piece(reply, u'^', 1) == QStringLiteral("1"), Piece(reply, u'^', 2) == QStringLiteral("1")};
}

void LoadConsultDetail(TStringList& Dest, qint64 ConsultIEN) {
    SetLines(Dest, CallLines(QStringLiteral("QLQQCN DETAIL"), {ConsultIEN}));
}
