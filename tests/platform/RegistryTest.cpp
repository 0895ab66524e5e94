/*
 * Writes, reads, lists and deletes registry-style values and checks what is kept where. The
 * machine and user roots end up in two ini files under the folder of TempSettings. Every test
 * therefore creates its TempSettings before the first registry call and keeps it to the end.
 */
#include "platform/Registry.h"

#include "support/TempSettings.h"

#include <QFile>
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
const QString kKey = QStringLiteral("Software\\Halvo\\Broker");
}

TEST(Registry, MachineAndUserKeysLiveInSeparateFiles) {
    TempSettings settings;
    RegWrite(TRegRoot::HKEY_LOCAL_MACHINE, kKey, "Server", "halvo.example");
    RegWrite(TRegRoot::HKEY_CURRENT_USER, kKey, "Server", "mine");
    EXPECT_EQ(RegRead(TRegRoot::HKEY_LOCAL_MACHINE, kKey, "Server"), "halvo.example");
    EXPECT_EQ(RegRead(TRegRoot::HKEY_CURRENT_USER, kKey, "Server"), "mine");
    EXPECT_TRUE(QFile::exists(settings.Path() + "/machine.ini"));
    EXPECT_TRUE(QFile::exists(settings.Path() + "/user.ini"));
}

TEST(Registry, ReadDefaultWritesBackOnlyWhenEmpty) {
    TempSettings settings;
    // The value is absent, so the default 9200 is returned and also stored, as the plain read
    // below shows. Once 9300 is stored, the same call returns that and leaves it alone.
    EXPECT_EQ(RegReadDefault(TRegRoot::HKEY_LOCAL_MACHINE, kKey, "ListenerPort", "9200"), "9200");
    EXPECT_EQ(RegRead(TRegRoot::HKEY_LOCAL_MACHINE, kKey, "ListenerPort"), "9200");
    RegWrite(TRegRoot::HKEY_LOCAL_MACHINE, kKey, "ListenerPort", "9300");
    EXPECT_EQ(RegReadDefault(TRegRoot::HKEY_LOCAL_MACHINE, kKey, "ListenerPort", "9200"), "9300");
    RegDelete(TRegRoot::HKEY_LOCAL_MACHINE, kKey, "ListenerPort");
    // A deleted value reads as an empty string, not as the default an earlier call gave.
    EXPECT_EQ(RegRead(TRegRoot::HKEY_LOCAL_MACHINE, kKey, "ListenerPort"), "");
}

TEST(Registry, ListGivesNameEqualsDataForValuesWithAwkwardNames) {
    TempSettings settings;
    const QString servers = kKey + "\\Servers";
    RegWrite(TRegRoot::HKEY_CURRENT_USER, servers, "halvo/a.example,9200", "jdoe");
    RegWrite(TRegRoot::HKEY_CURRENT_USER, servers, "10.0.0.1,9300", "");
    TStringList lines;
    RegList(lines, TRegRoot::HKEY_CURRENT_USER, servers);
    // Sorting makes the comparison independent of the order in which RegList delivers the values.
    // An entry with empty data keeps its equals sign.
    lines.SetSorted(true);
    EXPECT_EQ(lines.ToQStringList(), (QStringList{"10.0.0.1,9300=", "halvo/a.example,9200=jdoe"}));
    TStringList none;
    RegList(none, TRegRoot::HKEY_CURRENT_USER, "Software\\Halvo\\Missing");
    EXPECT_EQ(none.Count(), 0);
}
