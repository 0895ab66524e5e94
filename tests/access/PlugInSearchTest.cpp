/*
 * Checks which file the program would take as its screen-reader plug-in. The parameterised test
 * puts made-up file states to PlugInFileFault alone, so no file of another user is needed. The
 * PlugInSearch tests fill two temporary folders and run SearchScreenReaderFolders over them; the
 * path returned, the plug-in's journal and the captured log then show what was chosen, what was
 * loaded and what was passed over.
 */
#include "RecordingPlugIn.h"

#include "access/KW508ScreenReaderDLLLinker.h"
#include "access/ScreenReaderPlugInFiles.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Fault is the exact text expected; an empty one means that the file is accepted.
struct TFileCase {
    const char* Name;
    mode_t Mode;
    uid_t Owner; // kCurrentUser stands for whoever runs the test
    const char* Fault;
};

void PrintTo(const TFileCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

// Replaced by the test before the rule sees it, so the rule is never asked about this number.
constexpr uid_t kCurrentUser = static_cast<uid_t>(-2);

// The writable cases differ from the accepted 0755 in one bit: 0775 adds writing for the group,
// 0757 for everybody, and the second is refused although root owns the file.
const TFileCase FileCases[] = {
    {"the user's own file", S_IFREG | 0755, kCurrentUser, ""},
    {"a file of root", S_IFREG | 0644, 0, ""},
    {"a file of another user", S_IFREG | 0755, 4242, "it belongs to another user"},
    {"a file its group may write", S_IFREG | 0775, kCurrentUser, "other users may write it"},
    {"a file everybody may write", S_IFREG | 0757, 0, "other users may write it"},
    {"a folder", S_IFDIR | 0755, kCurrentUser, "not a regular file"},
    {"a named pipe", S_IFIFO | 0600, kCurrentUser, "not a regular file"},
};

class PlugInFileRule : public ::testing::TestWithParam<TFileCase> {};

// Who may have placed the file decides; the current user stands in for any one but root.
TEST_P(PlugInFileRule, LetsOnlyFilesOfRootOrTheUserThatNobodyElseMayWrite) {
    const TFileCase& c = GetParam();
    struct stat status {};
    status.st_mode = c.Mode;
    const uid_t user = 1000;
    status.st_uid = c.Owner == kCurrentUser ? user : c.Owner;
    EXPECT_EQ(PlugInFileFault(status, user), QString::fromUtf8(c.Fault)) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Cases, PlugInFileRule, ::testing::ValuesIn(FileCases));

// Captures what the search writes to the log.
class TLogCapture {
public:
    TLogCapture() { FPrevious = qInstallMessageHandler(&TLogCapture::Handler); }
    ~TLogCapture() { qInstallMessageHandler(FPrevious); }
    // Static because Qt's handler is a plain function without an object; the lines therefore
    // outlive each test, and the fixture clears them.
    static QStringList& Lines() {
        static QStringList lines;
        return lines;
    }

private:
    static void Handler(QtMsgType, const QMessageLogContext&, const QString& Message) { Lines().append(Message); }
    QtMessageHandler FPrevious;
};

class PlugInSearch : public ::testing::Test {
protected:
    PlugInSearch() { TLogCapture::Lines().clear(); }
    QString First() const { return FFirst.path(); }
    QString Second() const { return FSecond.path(); }
    QString Search() const { return SearchScreenReaderFolders({First(), Second()}); }
    bool Logged(const QString& Path) const {
        for (const QString& line : TLogCapture::Lines())
            if (line.contains(Path))
                return true;
        return false;
    }

    TRecordingPlugIn plugIn;
    TLogCapture log;

private:
    QTemporaryDir FFirst;
    QTemporaryDir FSecond;
};

} // namespace

TEST_F(PlugInSearch, FindsNothingWithoutCandidates) {
    QFile(QDir(First()).filePath("notes.txt")).open(QIODevice::WriteOnly);
    EXPECT_EQ(Search(), QString());
    EXPECT_TRUE(plugIn.Journal().isEmpty());
}

TEST_F(PlugInSearch, TakesTheFirstByNameAndLeavesTheNextFolderAlone) {
    // The name a.SR3 comes before both files of the first folder, so the result tells folder order
    // from name order.
    TRecordingPlugIn::Install(Second(), "a.SR3");
    TRecordingPlugIn::Install(First(), "z.SR3");
    const QString chosen = TRecordingPlugIn::Install(First(), "m.sr3"); // the extension in any case
    EXPECT_EQ(Search(), chosen);
    EXPECT_EQ(plugIn.Journal(), (QStringList{"load", "unload"}))
        << "only the chosen file is loaded, and unloaded again";
}

TEST_F(PlugInSearch, PassesOverAPlugInThatLacksAFunctionTheProgramCalls) {
    const QString lacking = TRecordingPlugIn::Install(First(), "a.SR3", TRecordingPlugIn::WithoutConfigChangePending);
    const QString next = TRecordingPlugIn::Install(Second(), "b.SR3");
    EXPECT_EQ(Search(), next);
    EXPECT_TRUE(Logged(lacking));
}

TEST_F(PlugInSearch, TakesAPlugInWithoutTheOptionalFindJaws) {
    const QString plugInPath = TRecordingPlugIn::Install(First(), "a.SR3", TRecordingPlugIn::WithoutFindJaws);
    EXPECT_EQ(Search(), plugInPath);
}

TEST_F(PlugInSearch, NeverLoadsFilesOthersCouldHavePlaced) {
    const QString writable = TRecordingPlugIn::Install(First(), "a.SR3");
    // Install has set fixed permissions, so this group bit is the only thing that separates the
    // file from an acceptable one.
    QFile::setPermissions(writable, QFile::permissions(writable) | QFile::WriteGroup);
    const QString hidden = TRecordingPlugIn::Install(First(), ".b.SR3");
    const QString link = QDir(First()).filePath("c.SR3");
    // The target lacks the SR3 extension, so in its own folder it is no candidate, and only the
    // link could lead to it.
    QFile::link(TRecordingPlugIn::Install(Second(), "target.bin"), link);
    const QString folder = QDir(First()).filePath("d.SR3");
    QDir().mkdir(folder);

    EXPECT_EQ(Search(), QString());
    EXPECT_TRUE(plugIn.Journal().isEmpty()) << "none of them was loaded";
    for (const QString& path : {writable, hidden, link, folder})
        EXPECT_TRUE(Logged(path)) << qPrintable(path);
}
