/*
 * Turns broker error numbers into readable text and builds the exception that carries it.
 * MakeBrokerError looks the number up through BrokerErrorMnemonic, which reads a fixed table, and
 * puts the result both into the full message and into a field of its own. Code that has to react
 * to an error can therefore test Code or Action and need not search the message.
 */
#include "BrokerError.h"

#include <QHash>

namespace {

// Texts exactly as users have always read them, "WXAEACCES" included.
const QHash<int, QString>& Mnemonics() {
    // Built on the first lookup and then shared; C++ makes that first initialisation safe between
    // threads, and the table is const afterwards. The numbers from 10004 to 11004 are Winsock's
    // and their texts start with a symbolic name, while most of those from 20001 on are plain
    // sentences. Since the texts are shown to users as they stand, a change here changes what
    // users read; the control flow depends on the numbers.
    static const QHash<int, QString> table = {
        {10004, "WSAEINTR - Interrupted function call."},
        {10009, "WSAEBADF - File handle is not valid."},
        {10013, "WXAEACCES - Permission denied."},
        {10014, "WSAEFAULT - Bad address."},
        {10022, "WSAEINVAL - Invalid argument."},
        {10024, "WSAEMFILE - Too many open files."},
        {10035, "WSAEWOULDBLOCK - Resource temporarily unavailable."},
        {10036, "WSAEINPROGRESS - Operation now in progress."},
        {10037, "WSAEALREADY - Operation already in progress."},
        {10038, "WSAENOTSOCK - Socket operation on nonsocket."},
        {10039, "WSAEDESTADDRREQ - Destination address required."},
        {10040, "WSAEMSGSIZE - Message too long."},
        {10041, "WSAEPROTOTYPE - Protocol wrong type for socket."},
        {10042, "WSAENOPROTOOPT - Bad protocol option."},
        {10043, "WSAEPROTONOSUPPORT - Protocol not supported."},
        {10044, "WSAESOCKTNOSUPPORT - Socket type not supported."},
        {10045, "WSAEOPNOTSUPP - Operation not supported."},
        {10046, "WSAEPFNOSUPPORT - Protocol family not supported."},
        {10047, "WSAEAFNOSUPPORT - Address family not supported by protocol family."},
        {10048, "WSAEADDRINUSE - Address already in use."},
        {10049, "WSAEADDRNOTAVAIL - Cannot assign requested address."},
        {10050, "WSAENETDOWN - Network is down."},
        {10051, "WSAENETUNREACH - Network is unreachable."},
        {10052, "WSAENETRESET - Network dropped connection on reset."},
        {10053, "WSAECONNABORTED - Software caused connection abort."},
        {10054, "WSAECONNRESET - Connection reset by peer."},
        {10055, "WSAENOBUFS - No buffer space available."},
        {10056, "WSAEISCONN - Socket is already connected."},
        {10057, "WSAENOTCONN - Socket is not connected."},
        {10058, "WSAESHUTDOWN - Cannot send after socket shutdown."},
        {10059, "WSAETOOMANYREFS - Too many references."},
        {10060, "WSAETIMEDOUT - Connection timed out."},
        {10061, "WSAECONNREFUSED - Connection refused."},
        {10062, "WSAELOOP - Cannot translate name."},
        {10063, "WSAENAMETOOLONG - Name too long."},
        {10064, "WSAEHOSTDOWN - Host is down."},
        {10065, "WSAEHOSTUNREACH - No route to host."},
        {10066, "WSAENOTEMPTY - Directory not empty."},
        {10067, "WSAEPROCLIM - Too many processes."},
        {10068, "WSAEUSERS - User quota exceeded."},
        {10069, "WSAEDQUOT - Disk quota exceeded."},
        {10070, "WSAESTALE - Stale file handle reference."},
        {10071, "WSAEREMOTE - Item is remote."},
        {10091, "WSASYSNOTREADY - Network subsystem is unavailable."},
        {10092, "WSAVERNOTSUPPORTED - Winsock.dll version out of range."},
        {10093, "WSANOTINITIALISED - Successful WSAStartup not yet performed."},
        {10109, "WSATYPE_NOT_FOUND - Class type not found."},
        {11001, "WSAHOST_NOT_FOUND - Host not found."},
        {11002, "WSATRY_AGAIN - Nonauthoritative host not found."},
        {11003, "WSANO_RECOVERY - This is a nonrecoverable error."},
        {11004, "WSANO_DATA - Valid name, no data record of requested type."},
        {20001, "Insufficient Heap"},
        {20002, "M Error - Use ^TROV"},
        {20004, "Sign-on was not completed."},
        {20005, "BrokerConnections list could not be created"},
        {20006, "RpcVersion cannot be empty.\rDefault is 0 (zero)."},
        {20007, "Could not log on using STS token."},
        {20008, "Server unable to read input data correctly."},
        {20100, "System was out of memory, executable file was corrupt, or relocations were invalid."},
        {20102, "File was not found."},
        {20103, "Path was not found."},
        {20105, "Attempt was made to dynamically link to a task, or there was a sharing or network-protection error."},
        {20106, "Library required separate data segments for each task."},
        {20108, "There was insufficient memory to start the application."},
        {20110, "Windows version was incorrect."},
        {20111, "Executable file was invalid. Either it was not a Windows application or there was an error in the .EXE image."},
        {20112, "Application was designed for a different operating system."},
        {20201, "Remote procedure not registered to application."},
    };
    return table;
}

} // namespace

QString BrokerErrorMnemonic(int Code) {
    // Answered before the lookup: the table has no entry for 0, so it would otherwise come out as
    // the bare text "0". TCalvane uses this for an error that the server reports in words, without
    // a number.
    if (Code == 0)
        return QStringLiteral("No error code returned");
    // The number itself is the fallback, so an unlisted error can still be told apart:
    // ConnectLost, 10002, gives "10002", while 10061 gives "WSAECONNREFUSED - Connection refused."
    return Mnemonics().value(Code, QString::number(Code));
}

EBrokerError MakeBrokerError(const QString& Action, int Code) {
    const QString mnemonic = BrokerErrorMnemonic(Code);
    // The three parts stand on lines of their own. For the action "connect" and code 10061 the
    // message reads "Error encountered.", "Function was: connect" and "Error was: WSAECONNREFUSED
    // - Connection refused." The error is returned and not thrown, so the caller decides when to
    // raise it.
    return EBrokerError("Error encountered.\r\nFunction was: " + Action + "\r\nError was: " + mnemonic, Action, Code,
                        mnemonic);
}
