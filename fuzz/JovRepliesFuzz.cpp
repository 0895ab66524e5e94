// A note's encounter reply read by the client (TJOVData::ReadEncounterReply, the reader behind
// JOVForNote), without a server, then marked to be sent as a whole and written as the save list.
//
// What must hold: no crash, and halvod's save-list reader takes every list written for what was
// read. The visit's header lines are fixed, as halvod writes them; the input gives the item,
// provider and comment lines.
#include "FuzzSupport.h"

#include "RpcFault.h"
#include "VisitSaveList.h"
#include "common/Pieces.h"
#include "data/JOVData.h"
#include "data/Patient.h"
#include "data/uCore.h"

#include <QStringList>

namespace {

const QStringList kVisitLines{QStringLiteral("HDR^0^^2001;3261221.1;A"), QStringLiteral("VST^DT^3261221.1"),
                              QStringLiteral("VST^HL^2001"), QStringLiteral("VST^VC^A"),
                              QStringLiteral("VST^PS^0")};

// The visit-type codes of the location, as the form cache would give them.
QStringList VisitTypes(qint64, TTBDateTime) {
    return {QStringLiteral("99213^^Office visit"), QStringLiteral("90853^^Group psychotherapy")};
}

void SetUpSession() {
    static TPatient patient;
    if (Patient)
        return;
    User = std::make_unique<TUser>();
    Encounter = std::make_unique<TEncounter>();
    Patient = &patient;
}

QStringList ReplyOf(const QString& Text) {
    QStringList reply = kVisitLines;
    for (QString line : Text.split(u'\n')) {
        if (line.startsWith(QStringLiteral("HDR")) || line.startsWith(QStringLiteral("VST")))
            continue;
        // Without a server the skin test's dates cannot be resolved; the save list never has them.
        if (line.startsWith(QStringLiteral("SK"))) {
            SetPiece(line, u'^', 8, QString());
            SetPiece(line, u'^', 9, QString());
        }
        reply += line;
    }
    return reply;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    SetUpSession();
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    TStringList reply;
    reply.Assign(ReplyOf(text));
    TJOVData data;
    data.ReadEncounterReply(reply, 0, false, 0, VisitTypes);
    data.setAppendFlags();
    CommentNumber = 1;
    QStringList lines = data.getJOVDataList()->ToQStringList();
    // The patient comes from the selection, which needs a server.
    SetPiece(lines[2], u'^', 3, QStringLiteral("100001"));
    try {
        ReadVisitSaveList(lines);
    } catch (const RpcFault& refused) {
        FuzzFail(__FILE__, __LINE__, "the save list is refused",
                 refused.Message() + "\nreply\n" + Visible(reply.ToQStringList().join(u'\n')) + "\nsave list\n" +
                     Visible(lines.join(u'\n')));
    }
    return 0;
}
