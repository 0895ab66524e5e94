// halvod takes the token service's key only from a file its owner alone may read.
#include "ServerOptions.h"

#include "platform/Exception.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Callers reuse one path per directory, so each call replaces the key written before. The
// permissions come last and keep WriteOwner, which lets the next call open the file for writing
// again.
QString KeyFile(const QTemporaryDir& Dir, const QByteArray& Key, QFileDevice::Permissions Permissions) {
    const QString path = Dir.filePath("token.key");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(Key);
    file.close();
    file.setPermissions(Permissions);
    return path;
}

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QByteArray Key = "0123456789abcdef0123456789abcdef";

} // namespace

// The appended newline, as a text editor would leave it, must not become part of the key.
TEST(TokenKeyOption, TheKeyIsTheFilesTrimmedText) {
    QTemporaryDir dir;
    const QString path = KeyFile(dir, Key + "\n", OwnerOnly);
    EXPECT_EQ(ServerOptions::Parse({"halvod", "--token-key", path}).TokenKey, Key);
    EXPECT_TRUE(ServerOptions::Parse({"halvod"}).TokenKey.isEmpty()) << "no key, no token accepted";
}

// Each row departs from the accepted setup of the test above in one respect, so a throw can be put
// down to that respect alone.
TEST(TokenKeyOption, AKeyOthersMayReadOrAShortOrMissingOneStopsTheStart) {
    QTemporaryDir dir;
    const struct {
        const char* Case;
        QByteArray Key;
        QFileDevice::Permissions Permissions;
    } cases[] = {
        {"others may read", Key, OwnerOnly | QFileDevice::ReadOther},
        {"the group may read", Key, OwnerOnly | QFileDevice::ReadGroup},
        {"too short", "short", OwnerOnly},
    };
    for (const auto& c : cases)
        EXPECT_THROW(ServerOptions::Parse({"halvod", "--token-key", KeyFile(dir, c.Key, c.Permissions)}), Exception)
            << c.Case;
    // Nothing creates "none" in this directory, so the path leads to no file.
    EXPECT_THROW(ServerOptions::Parse({"halvod", "--token-key", dir.filePath("none")}), Exception);
}
