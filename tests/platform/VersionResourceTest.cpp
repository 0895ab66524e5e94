/*
 * Checks the version details built into the executable against what the rest of the program relies
 * on. The strings are looked up by key, and the file version also has a function of its own, so
 * the two must agree. The server patch comes only through its own function.
 */
#include "platform/VersionResource.h"

#include "support/QtPrinters.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(VersionResource, CarriesTheFileVersionAndTheStringsTheProgramReads) {
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(ExecutableFileVersion()).hasMatch())
        << ExecutableFileVersion().toStdString();
    EXPECT_EQ(ExecutableVersionValue("FileVersion"), ExecutableFileVersion());
    for (const char* key :
         {"FileDescription", "ProductName", "InternalName", "Comments", "CompanyName", "LegalCopyright"})
        EXPECT_FALSE(ExecutableVersionValue(key).isEmpty()) << key;
    EXPECT_EQ(ExecutableVersionValue("OriginalFilename"), "quorvel");
    // The start-up reads the server version this client requires from InternalName's first word.
    EXPECT_EQ(ExecutableVersionValue("InternalName").section(u' ', 0, 0), ExecutableFileVersion());
    // Keys are matched without regard to case, and an absent key gives an empty string.
    EXPECT_EQ(ExecutableVersionValue("productname"), ExecutableVersionValue("ProductName"));
    EXPECT_EQ(ExecutableVersionValue("LegalTrademarks"), "");
}

TEST(VersionResource, NamesTheServerPatchApartFromTheVersionStrings) {
    // Requires one word: not empty and without white space.
    EXPECT_TRUE(QRegularExpression("^\\S+$").match(RequiredServerPatch()).hasMatch())
        << RequiredServerPatch().toStdString();
    EXPECT_EQ(ExecutableVersionValue("ServerPatch"), "");
}
