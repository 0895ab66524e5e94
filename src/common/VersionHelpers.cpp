/*
 * Answers version questions about the running program and parses dotted version texts. The two
 * file functions share one check that the file asked about is this executable. Parsing comes in
 * two kinds: SplitVersion is lenient and falls back to 0, while CompareVersionText goes through
 * VersionPieces and throws on a bad piece.
 */
#include "VersionHelpers.h"

#include "platform/Exception.h"
#include "platform/VersionResource.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <array>
#include <limits>

namespace {

// Canonical paths resolve links and relative parts, so different spellings of one file match. A
// file that does not exist has an empty canonical path and is refused.
bool IsThisExecutable(const QString& FileName) {
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString asked = QFileInfo(FileName).canonicalFilePath();
    return !asked.isEmpty() && asked == own;
}

std::array<qint64, 4> VersionPieces(const QString& Version) {
    const QStringList parts = Version.split(u'.');
    std::array<qint64, 4> pieces{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // value() gives an empty text past the end, so "1.2" fails at its third piece. Parts after
        // the fourth are ignored.
        const QString part = parts.value(i);
        pieces[i] = part.toInt(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid number in the version '%2'").arg(part, Version));
    }
    return pieces;
}

} // namespace

QString FileVersionText(const QString& FileName) {
    return IsThisExecutable(FileName) ? ExecutableFileVersion() : QString();
}

QString FileVersionValue(const QString& FileName, const QString& Key) {
    return IsThisExecutable(FileName) ? ExecutableVersionValue(Key) : QString();
}

void SplitVersion(const QString& Text, int& Major, int& Minor) {
    const QStringList parts = Text.split(u'.');
    Major = parts.value(0).toInt();
    Minor = parts.value(1).toInt();
}

int CompareVersionText(const QString& A, const QString& B) {
    // Both texts are parsed in full before comparing, so a bad last piece throws even when the
    // first pieces differ.
    const auto a = VersionPieces(A);
    const auto b = VersionPieces(B);
    for (int i = 0; i < 4; ++i)
        if (a[i] != b[i])
            return static_cast<int>(std::clamp<qint64>(a[i] - b[i], std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max()));
    return 0;
}

bool MemoryManagerDllOK() {
    return true;
}
