/*
 * Answers what a client asks about a patient before opening the record. Each handler first looks
 * up parameter 1 among the patients visible to the user, and when none is found it replies with
 * its own negative code instead of a fault. The access check and the bulletin also write events
 * for the signed-on user, stamped with the server's clock.
 */
#include "SensitiveRecordHandlers.h"

#include "ClinicalCalls.h"
#include "RpcDispatcher.h"
#include "ServerClock.h"

namespace {

// Text that gives no entry number and a patient outside the user's view both end as nullopt, so
// the callers answer the two cases alike.
std::optional<PatientRecord> PatientOf(RpcContext& context) {
    const std::optional<qint64> dfn = EntryNumber(context.Params.Text(1));
    return dfn ? VisiblePatients(context).Find(*dfn) : std::nullopt;
}

RpcResult Access(RpcContext& context) {
    const std::optional<PatientRecord> p = PatientOf(context);
    if (!p)
        return WireReply::Lines({QStringLiteral("3"), QStringLiteral("You may not open this patient's record.")});
    PatientStore patients = VisiblePatients(context);
    // A denied notice is tested before the sensitive flag, so a patient with both gets code 4, not
    // 2.
    const RecordNotice notice = patients.RecordNoticeOf(p->Dfn);
    if (notice == RecordNotice::Denied)
        return WireReply::Lines({QStringLiteral("4"), QStringLiteral("Access to this record has been withdrawn."),
                                 QStringLiteral("Ask the privacy officer if you need to open it.")});
    if (!p->Sensitive && notice == RecordNotice::None)
        return WireReply::Lines({QStringLiteral("0")});
    // Recorded before the reply is chosen, so codes 1 and 2 both leave an access event.
    patients.RecordSensitiveEvent(p->Dfn, SignedOnUser(context), context.Clock.Now(), PatientStore::SensitiveEvent::Access);
    if (!p->Sensitive)
        return WireReply::Lines({QStringLiteral("1"), QStringLiteral("***WARNING***"),
                                 QStringLiteral("This patient is also an employee: your access is recorded.")});
    return WireReply::Lines({QStringLiteral("2"), QStringLiteral("***RESTRICTED RECORD***"),
                             QStringLiteral("This record is protected. Every access to it is recorded, and the"),
                             QStringLiteral("privacy officer may ask why you opened it.")});
}

RpcResult Bulletin(RpcContext& context) {
    const std::optional<PatientRecord> p = PatientOf(context);
    // The flag is read from the store again, not taken from the client: a patient who only got the
    // warning, code 1, is answered "0" here and no bulletin event is written.
    if (!p || !p->Sensitive)
        return WireReply::Value(QStringLiteral("0"));
    VisiblePatients(context).RecordSensitiveEvent(p->Dfn, SignedOnUser(context), context.Clock.Now(),
                                                  PatientStore::SensitiveEvent::Bulletin);
    return WireReply::Value(QStringLiteral("1"));
}

RpcResult SimilarPatients(RpcContext& context) {
    const std::optional<PatientRecord> p = PatientOf(context);
    if (!p)
        return WireReply::Lines({QStringLiteral("0")});
    // Characters six to nine of the identifier: "000456789" gives "6789".
    const QList<PatientRecord> similar = VisiblePatients(context).WithLastFour(p->Ssn.mid(5, 4), p->Name.front());
    // The patient matches his own digits and initial, so a single hit means nobody else shares
    // them.
    if (similar.size() < 2)
        return WireReply::Lines({QStringLiteral("0")});
    QStringList lines{QStringLiteral("1")};
    for (const PatientRecord& s : similar)
        lines += QStringList{QStringLiteral("1"), QString::number(s.Dfn), s.Name, s.Dob, s.Ssn}.join(u'^');
    return WireReply::Lines(lines);
}

} // namespace

void RegisterSensitiveRecordHandlers(RpcDispatcher& dispatcher) {
    dispatcher.Register(QStringLiteral("HJ SENSITIVE RECORD ACCESS"), RpcAccess::Application, Access);
    dispatcher.Register(QStringLiteral("HJ SENSITIVE RECORD BULLETIN"), RpcAccess::Application, Bulletin);
    dispatcher.Register(QStringLiteral("HJ CHK BS5 XREF ARRAY"), RpcAccess::Application, SimilarPatients);
}
