/*
 * Checks the comparing and splitting of version texts and the lookup of version details by file
 * name. Comparing insists on four numbers, while splitting is lenient and puts 0 for what it
 * cannot read. The lookup answers for the running program and gives empty text for other files.
 */
#include "common/VersionHelpers.h"

#include "platform/Exception.h"
#include "platform/VersionResource.h"

#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QTemporaryFile>
#include <gtest/gtest.h>

TEST(VersionHelpers, CompareVersionTextGivesTheDifferenceOfTheFirstDifferingPiece) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    // The result is the plain difference of the first pieces that differ, not just a sign: 1.2
    // against 1.10 gives 2 - 10 = -8. Callers can rely on the number only as far as that piece.
    const Case cases[] = {
        {"1.0.0.10", "1.0.0.9", 1},
        {"1.2.0.0", "1.10.0.0", -8},
        {"1.0.256.0", "1.1.0.0", -1}, // a piece above 255 does not spill into the next one
        {"200.0.0.0", "1.0.0.0", 199},
        {"3.0.5.1", "3.0.5.1", 0},
        {"3.0.5.1.9", "3.0.5.1.2", 0}, // only four pieces count
        {"2.0.0.0", "1.99.99.99", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareVersionText(c.a, c.b), c.result) << c.a << " vs " << c.b;
}

TEST(VersionHelpers, CompareVersionTextRefusesVersionsWithoutFourNumbers) {
    for (const char* bad : {"1.0.0", "1.0..3", "1.0.x.3", "", "1.0.0.3a"}) {
        // Each bad text is tried on both sides, since checking only the first argument would let
        // the second through.
        EXPECT_THROW(CompareVersionText(bad, "1.0.0.0"), EConvertError) << bad;
        EXPECT_THROW(CompareVersionText("1.0.0.0", bad), EConvertError) << bad;
    }
}

TEST(VersionHelpers, SplitVersionReadsMajorAndMinorWithZeroForWhatIsMissing) {
    struct Case {
        const char* text;
        int major, minor;
    };
    const Case cases[] = {{"10.4.1.2", 10, 4}, {"7", 7, 0}, {"x.3", 0, 3}, {"", 0, 0}};
    for (const Case& c : cases) {
        // Starting from -1 shows that a 0 was written by SplitVersion and not left over.
        int major = -1, minor = -1;
        SplitVersion(c.text, major, minor);
        EXPECT_EQ(major, c.major) << c.text;
        EXPECT_EQ(minor, c.minor) << c.text;
    }
}

TEST(VersionHelpers, OnlyThisProgramHasVersionInformation) {
    const QString self = QCoreApplication::applicationFilePath();
    // Compared with the program's own version functions instead of fixed texts, so a new version
    // number does not break the test.
    EXPECT_EQ(FileVersionText(self), ExecutableFileVersion());
    EXPECT_EQ(FileVersionValue(self, "ProductName"), ExecutableVersionValue("ProductName"));
    // A file that exists but is not this program and a path that does not exist give the same
    // empty text, without an exception.
    QTemporaryFile other;
    ASSERT_TRUE(other.open());
    EXPECT_EQ(FileVersionText(other.fileName()), "");
    EXPECT_EQ(FileVersionValue(other.fileName(), "ProductName"), "");
    EXPECT_EQ(FileVersionText("/no/such/file"), "");
    EXPECT_TRUE(MemoryManagerDllOK());
}
