#include "uQV_StartupChecks.h"

#include "common/Crc32.h"
#include "common/MessageBox.h"
#include "common/Pieces.h"
#include "common/VersionHelpers.h"
#include "data/rCore.h"
#include "data/rCoreObjects.h"
#include "net/RPCLogWindow.h"
#include "platform/VersionResource.h"

#include <QCoreApplication>

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kTab = QStringLiteral("\t");

// The option under which the server keeps the version it runs for this client.
const QString kVersionOption = QStringLiteral("QL QV SET LOCATIONS");
// What the server answers when it cannot tell its version: it lacks the patch with the call.
const QString kUnknownVersion = QStringLiteral("0.0.0.0");

struct TVersions {
    QString Client;
    QString Server;
    QString Required;
};

QString ExecutableFile() {
    return QCoreApplication::applicationFilePath();
}

// The first word of the internal name is the server version this client was built for.
QString RequiredServerVersion() {
    return ExtractPiece(FileVersionValue(ExecutableFile(), QStringLiteral("InternalName")), u' ', 1);
}

// Description, comments and checksum tell support exactly which build refused to run.
QString IdentificationText() {
    const QString exe = ExecutableFile();
    const QString crc = QStringLiteral("%1").arg(CRC32ForFile(exe), 8, 16, QChar(u'0')).toUpper();
    return FileVersionValue(exe, QStringLiteral("FileDescription")) + kCRLF + kCRLF + kTab +
           FileVersionValue(exe, QStringLiteral("Comments")) + kTab + QStringLiteral("CRC: ") + crc;
}

// Labels padded to one width, so the three versions line up in the call log.
QString VersionInfoText(const TVersions& V) {
    const auto line = [](const char* Label, const QString& Version) {
        return QString::fromLatin1(Label).leftJustified(17) + Version;
    };
    return line("Client:", V.Client) + kCRLF + line("Server:", V.Server) + kCRLF + line("Required Server:", V.Required);
}

QString SummaryText(const TVersions& V) {
    return kTab + QStringLiteral("Client:") + kTab + kTab + V.Client + kCRLF + kCRLF + kTab +
           QStringLiteral("Server: ") + kTab + kTab + V.Server + kCRLF + kTab + QStringLiteral("Required:") + kTab +
           V.Required;
}

QString IncompatibilityText(const TVersions& V) {
    return QStringLiteral("This is ") + kTab + IdentificationText() + kCRLF + kCRLF + kTab + V.Required +
           QStringLiteral("  The required server version") + kCRLF + kTab + V.Server +
           QStringLiteral("  The running server version.") + kCRLF + kCRLF +
           QStringLiteral("The program cannot be run until the server is upgraded.");
}

} // namespace

void ShowAndLogMessage(const QString& Text, const QString& Caption, int Flags) {
    LogToRPCLog(Text, Caption, true);
    ShowMessageBox(Text, Caption, Flags);
}

bool CheckUserAndVersions() {
    if (!IsQVUserAuthorized()) {
        ShowMessageBox(QStringLiteral("You are not authorized to use Quorvel."), QStringLiteral("Quorvel"),
                       MB_ICONERROR);
        return false;
    }
    TVersions versions;
    versions.Client = FileVersionText(ExecutableFile());
    versions.Required = RequiredServerVersion();
    versions.Server = FetchServerVersion(kVersionOption, versions.Client);
    LogToRPCLog(VersionInfoText(versions), QStringLiteral("Version Info"), true);

    if (versions.Server == kUnknownVersion) {
        ShowAndLogMessage(QStringLiteral("Unable to determine current version of server, please make sure you "
                                         "installed latest patch ") +
                              RequiredServerPatch() + u'.',
                          QStringLiteral("Quorvel"), MB_ICONWARNING);
        return false;
    }
    // A server newer than the client expects a newer client, whatever this one requires.
    if (CompareVersionText(versions.Server, versions.Client) > 0) {
        ShowAndLogMessage(QStringLiteral("Client \"version\" does not match client \"required\" server.") + kCRLF +
                              kCRLF + SummaryText(versions),
                          QStringLiteral("Client Specifications Mismatch"), MB_ICONWARNING);
        return false;
    }
    if (CompareVersionText(versions.Server, versions.Required) != 0) {
        ShowAndLogMessage(IncompatibilityText(versions), QStringLiteral("Server/Client Incompatibility"), MB_ICONERROR);
        return false;
    }
    return true;
}
