/*
 * Splits the time a client saw into the server's handling, the wire and the rest. A raw session
 * signs on, then asks the server which calls it handled and for how long. Each ask covers the
 * calls since the one before, so callers take once before the span they measure and once after it.
 */
#include "ServerTimes.h"

#include "broker/wire/KOFCipher.h"

#include <QStringList>
#include <chrono>
#include <stdexcept>

namespace {

using TClock = std::chrono::steady_clock;

constexpr int kBareExchanges = 20;

// The data of a reply: after its two length-prefixed segments, up to the closing chr(4).
QString ReplyData(const QByteArray& Reply) {
    qsizetype at = 0;
    // Each segment is a length byte and that many bytes, so two empty ones put the data at 2. The
    // unsigned cast keeps lengths above 127 from turning negative.
    for (int segment = 0; segment < 2; ++segment)
        at += 1 + static_cast<unsigned char>(Reply[at]);
    return QString::fromLatin1(Reply.mid(at, Reply.size() - at - 1));
}

} // namespace

void SignOnBare(RawBrokerClient& Client, const DemoUser& User) {
    Client.Connect();
    Client.Exchange(CallMessage(QStringLiteral("ZEP AV CODE"), {Literal(Encrypt(User.Codes()))}));
    Client.Exchange(
        CallMessage(QStringLiteral("KOF CREATE CONTEXT"), {Literal(Encrypt(QStringLiteral("QL ZAMR GUI CHART")))}));
}

TServerTimes::TServerTimes(int Port, const DemoUser& User) : FClient(Port) {
    SignOnBare(FClient, User);
    FBareExchange = BareExchange();
}

THandled TServerTimes::Take() {
    static const QByteArray ask = CallMessage(QStringLiteral("XTEST TIMES"));
    THandled handled;
    for (const QString& line : ReplyData(FClient.Exchange(ask)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        bool number = false;
        const qint64 microseconds = line.section(u'^', -1).toLongLong(&number);
        if (!number)
            throw std::runtime_error("halvod's times are not procedure^microseconds");
        ++handled.Calls;
        handled.Seconds += static_cast<double>(microseconds) / 1e6;
    }
    return handled;
}

double TServerTimes::BareExchange() {
    static const QByteArray keepAlive = CallMessage(QStringLiteral("KOF IM HERE"));
    // Discards the calls made so far, such as the constructor's sign-on, so that the second Take
    // holds the keep-alives' handling.
    Take();
    const TClock::time_point start = TClock::now();
    for (int i = 0; i < kBareExchanges; ++i)
        FClient.Exchange(keepAlive);
    const double elapsed = std::chrono::duration<double>(TClock::now() - start).count();
    return (elapsed - Take().Seconds) / kBareExchanges;
}

// For example, 10 ms elapsed with 2 calls handled in 3 ms and a bare exchange of 0.15 ms leaves 10
// - 3 - 0.3 = 6.7 ms.
double TServerTimes::ClientTime(double Elapsed, const THandled& Handled) const {
    return Elapsed - Handled.Seconds - Handled.Calls * FBareExchange;
}
