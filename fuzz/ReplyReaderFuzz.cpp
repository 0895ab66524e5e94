// The broker's reply reader, TKOFWinsock::NetCall, against a peer that answers from the input.
//
// The input is what the server says: its answers in order, separated by kNext. The peer sends an
// answer only after the reader has sent its message (again, after "U411"), as a server does, so
// that the resend path is reached. Each answer goes out in one write, which the reader takes in
// one read, because inputs stay far below the reader's chunk (run with -max_len=4096).
//
// What must hold: the reader returns exactly when the answer it stops at is complete (two
// length-prefixed segments, then data whose last byte is chr(4)) and neither "U411" nor an
// error, and the text it returns, encoded again, is that answer byte for byte; otherwise it
// raises EBrokerError with the code that fits. Anything else escaping is a crash.
#include "FuzzSupport.h"

#include "broker/BrokerError.h"
#include "broker/KOFWinsock.h"
#include "broker/wire/AnsiCodec.h"

#include <QList>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr char kNext[] = "\x1e\x1e\x1e";
constexpr size_t kNextSize = sizeof kNext - 1;
constexpr int kMostSends = 4;
// The client's real message for a call without parameters.
const QString kMessage = QStringLiteral("[KOF]11502\x01"
                                        "0\x0A"
                                        "XTEST ECHO54f\x04");

QList<QByteArrayView> SplitAnswers(const uint8_t* Data, size_t Size) {
    QList<QByteArrayView> answers;
    const char* at = reinterpret_cast<const char*>(Data);
    const char* end = at + Size;
    for (;;) {
        const void* next = ::memmem(at, static_cast<size_t>(end - at), kNext, kNextSize);
        if (!next) {
            answers.append(QByteArrayView(at, end - at));
            return answers;
        }
        const char* cut = static_cast<const char*>(next);
        answers.append(QByteArrayView(at, cut - at));
        at = cut + kNextSize;
    }
}

// One answer as the reader must see it when it arrives in one piece and then the peer is silent.
struct Answer {
    bool Complete = false;
    QByteArrayView Security, Application, Data; // Data without its final chr(4)
};

Answer Read(QByteArrayView A) {
    Answer answer;
    if (A.isEmpty())
        return answer;
    const qsizetype s = static_cast<unsigned char>(A[0]);
    if (A.size() < 1 + s + 1)
        return answer;
    const qsizetype t = static_cast<unsigned char>(A[1 + s]);
    if (A.size() < 2 + s + t + 1 || A.back() != '\x04')
        return answer;
    answer.Complete = true;
    answer.Security = A.sliced(1, s);
    answer.Application = A.sliced(2 + s, t);
    answer.Data = A.sliced(2 + s + t).chopped(1);
    return answer;
}

bool AsksResend(const Answer& A) {
    return A.Complete && A.Application == QByteArrayView("U411");
}

enum class Outcome { Returns, ConnectionLost, ServerError, RepeatedIncomplete };

struct Expected {
    Outcome Kind = Outcome::ConnectionLost;
    int Sends = 0;
    Answer Last;
};

Expected Predict(const QList<QByteArrayView>& Answers) {
    Expected e;
    for (int i = 0;; ++i) {
        e.Sends = i + 1;
        if (i >= Answers.size()) // the peer has closed: no segments, no data
            return e;
        e.Last = Read(Answers[i]);
        if (!e.Last.Complete)
            return e;
        if (AsksResend(e.Last)) {
            if (e.Sends == kMostSends) {
                e.Kind = Outcome::RepeatedIncomplete;
                return e;
            }
            continue;
        }
        e.Kind = e.Last.Data.startsWith('\x18') ? Outcome::ServerError : Outcome::Returns;
        return e;
    }
}

void SendAll(int Fd, QByteArrayView Bytes) {
    qsizetype sent = 0;
    while (sent < Bytes.size()) {
        const ssize_t n = ::send(Fd, Bytes.data() + sent, static_cast<size_t>(Bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
}

// Answers each whole message with the next answer, closes its sending side after the last one it
// will give, and counts what it received until the reader closes.
void Peer(int Fd, const QList<QByteArrayView>& Answers, qsizetype MessageSize, int& Messages) {
    qsizetype received = 0;
    int given = 0;
    bool closed = false;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(Fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        received += n;
        while (!closed && received >= (given + 1) * MessageSize) {
            SendAll(Fd, Answers[given]);
            ++given;
            if (!(AsksResend(Read(Answers[given - 1])) && given < Answers.size() && given < kMostSends)) {
                ::shutdown(Fd, SHUT_WR);
                closed = true;
            }
        }
    }
    Messages = static_cast<int>(received / MessageSize);
}

// One peer thread serves every run: starting a thread per run would cost more than the run.
class PeerThread {
public:
    PeerThread() : FThread([this] { Serve(); }) { FThread.detach(); }

    void Start(int Fd, const QList<QByteArrayView>& Answers, qsizetype MessageSize) {
        std::lock_guard lock(FMutex);
        FFd = Fd;
        FAnswers = &Answers;
        FMessageSize = MessageSize;
        FBusy = true;
        FWake.notify_all();
    }

    // The number of messages the peer received, once the reader has closed its side.
    int Finish() {
        std::unique_lock lock(FMutex);
        FWake.wait(lock, [this] { return !FBusy; });
        return FMessages;
    }

private:
    void Serve() {
        for (;;) {
            std::unique_lock lock(FMutex);
            FWake.wait(lock, [this] { return FBusy; });
            const int fd = FFd;
            const QList<QByteArrayView>& answers = *FAnswers;
            const qsizetype size = FMessageSize;
            lock.unlock();
            int messages = 0;
            Peer(fd, answers, size, messages);
            lock.lock();
            FMessages = messages;
            FBusy = false;
            FWake.notify_all();
        }
    }

    std::mutex FMutex;
    std::condition_variable FWake;
    bool FBusy = false;
    int FFd = -1;
    const QList<QByteArrayView>* FAnswers = nullptr;
    qsizetype FMessageSize = 0;
    int FMessages = 0;
    std::thread FThread;
};

PeerThread& ThePeer() {
    static PeerThread* peer = new PeerThread; // lives as long as the process, like its thread
    return *peer;
}

QByteArray Segment(const QString& Text) {
    const QByteArray bytes = ToAnsi(Text);
    return QByteArray(1, static_cast<char>(bytes.size())) + bytes;
}

QString Name(Outcome Kind) {
    switch (Kind) {
    case Outcome::Returns: return QStringLiteral("returns");
    case Outcome::ConnectionLost: return QStringLiteral("connection lost");
    case Outcome::ServerError: return QStringLiteral("server error");
    case Outcome::RepeatedIncomplete: return QStringLiteral("repeated incomplete");
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const QList<QByteArrayView> answers = SplitAnswers(Data, Size);
    const Expected expected = Predict(answers);

    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        std::abort();
    ThePeer().Start(fds[1], answers, ToAnsi(kMessage).size());

    // A generous limit: no input makes the peer keep the reader waiting, so it is never reached.
    CallTiming().CallTimeLimit = 10;
    TKOFWinsock transport;
    Outcome kind = Outcome::Returns;
    QString reply;
    int code = -1;
    QString action;
    try {
        reply = transport.NetCall(fds[0], kMessage);
    } catch (const EBrokerError& e) {
        code = e.Code;
        action = e.Action;
        kind = code == BrokerCode::ServerError                            ? Outcome::ServerError
               : code == BrokerCode::RepeatedIncompleteReads              ? Outcome::RepeatedIncomplete
               : code == 0 && action == QStringLiteral("connection lost") ? Outcome::ConnectionLost
                                                                          : Outcome::Returns;
        FUZZ_CHECK_MSG(kind != Outcome::Returns, QStringLiteral("unexpected error %1: %2").arg(code).arg(e.Message()));
    }
    ::shutdown(fds[0], SHUT_WR);
    const int messages = ThePeer().Finish();
    ::close(fds[0]);
    ::close(fds[1]);

    const auto context = [&] {
        return QString(
            QStringLiteral("input %1\nexpected %2 after %3 sends, got %4 after %5")
                .arg(VisibleBytes(QByteArrayView(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size))))
                .arg(Name(expected.Kind))
                .arg(expected.Sends)
                .arg(Name(kind))
                .arg(messages));
    };
    FUZZ_CHECK_MSG(kind == expected.Kind, context());
    FUZZ_CHECK_MSG(messages == expected.Sends, context());
    if (kind == Outcome::Returns) {
        const QByteArray again =
            Segment(transport.SecuritySegment) + Segment(transport.ApplicationSegment) + ToAnsi(reply) + '\x04';
        FUZZ_CHECK_MSG(again == answers[expected.Sends - 1], context() + "\nencoded again " + VisibleBytes(again));
    }
    if (kind == Outcome::ServerError)
        FUZZ_CHECK_MSG(action == FromAnsi(expected.Last.Data.sliced(1)), context() + "\naction " + Visible(action));
    return 0;
}
