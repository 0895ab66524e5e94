#include "platform/VersionResource.h"

#include "support/QtPrinters.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(VersionResource, CarriesTheFileVersionAndTheStringsTheProgramReads) {
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(ExecutableFileVersion()).hasMatch())
        << ExecutableFileVersion().toStdString();
    EXPECT_EQ(ExecutableVersionValue("FileVersion"), ExecutableFileVersion());
    for (const char* key : {"FileDescription", "ProductName", "InternalName", "Comments"})
        EXPECT_FALSE(ExecutableVersionValue(key).isEmpty()) << key;
    EXPECT_EQ(ExecutableVersionValue("productname"), ExecutableVersionValue("ProductName"));
    EXPECT_EQ(ExecutableVersionValue("LegalTrademarks"), "");
}
