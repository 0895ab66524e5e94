/*
 * Pins down how the flags of the script list are read and where its settings file is looked for. A
 * table of settings texts runs through ScriptListFlags with a fixed program name and version, and
 * a temporary folder is filled step by step to see which folder FindScriptListFolder answers.
 */
#include "access/ScriptListSettings.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct TSectionCase {
    const char* Name;
    const char* Ini;
    std::optional<TScriptListFlags> Expected;
};

// GoogleTest finds this by its name and prints the case name instead of the struct's raw bytes.
void PrintTo(const TSectionCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

// The value is up to two words parted by a bar, and a missing second word counts as false: "true"
// alone gives {true, false}.
const TSectionCase SectionCases[] = {
    {"the program's own section", "[quorvel]\nSplashScreen=true|false\n", TScriptListFlags{true, false}},
    {"names without regard to case", "[QUORVEL]\nsplashscreen=FALSE|True\n", TScriptListFlags{false, true}},
    {"the section of this version wins",
     "[quorvel]\nSplashScreen=false|false\n[quorvel|1.2.0.0]\nSplashScreen=TRUE|TRUE\n", TScriptListFlags{true, true}},
    {"a blank value in the version's section falls back to the program's",
     "[quorvel|1.2.0.0]\nSplashScreen=  \n[quorvel]\nSplashScreen=true\n", TScriptListFlags{true, false}},
    {"a blank value applies no section", "[quorvel]\nSplashScreen= \n", std::nullopt},
    {"another program's section", "[other]\nSplashScreen=true|true\n", std::nullopt},
    {"another version's section", "[quorvel|9.9.9.9]\nSplashScreen=true|true\n", std::nullopt},
    {"a value of another name", "[quorvel]\nSplash=true|true\n", std::nullopt},
};

class ScriptListSections : public ::testing::TestWithParam<TSectionCase> {};

} // namespace

TEST_P(ScriptListSections, GiveTheFlagsOfTheFirstSectionThatApplies) {
    const TSectionCase& c = GetParam();
    EXPECT_EQ(ScriptListFlags(QString::fromUtf8(c.Ini), "quorvel", "1.2.0.0"), c.Expected) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptListSections, ::testing::ValuesIn(SectionCases));

TEST(ScriptListFolder, IsTheScriptsSubfolderBeforeThePlugInsOwnFolder) {
    QTemporaryDir dir;
    // The plug-in file is never created; its path alone tells where to look.
    const QString plugIn = QDir(dir.path()).filePath("kwtest.SR3");
    EXPECT_EQ(FindScriptListFolder(plugIn), QString()) << "no settings file";

    // Opening for writing creates an empty file, which is enough to be found.
    QFile(QDir(dir.path()).filePath(ScriptListFileName)).open(QIODevice::WriteOnly);
    EXPECT_EQ(FindScriptListFolder(plugIn), dir.path());

    const QString scripts = QDir(dir.path()).filePath("Jaws Scripts");
    QDir().mkdir(scripts);
    QFile(QDir(scripts).filePath(ScriptListFileName)).open(QIODevice::WriteOnly);
    // Both folders hold the file now, so this shows the subfolder goes first.
    EXPECT_EQ(FindScriptListFolder(plugIn), scripts);
}
