/*
 * Exercises the way from a help file's source path to the path the application uses as its help
 * file. A temporary folder plays the network share through a replaceable file-system test, and
 * message boxes are answered from a list through a replaceable presenter, so that the copy, its
 * progress window and the error box run without a network or a user. The help file, the title, the
 * abort flag and both hooks are shared by the whole process, so the fixture sets them before each
 * test and resets them afterwards. Tables of cases drive the size texts, the check for a current
 * copy, stopped copies and the answers to the error box.
 */
#include "app/U_HelpMGR.h"

#include "common/MessageBox.h"
#include "common/MessageDialog.h"
#include "platform/Application.h"

#include "controls/BaseFormFixtures.h"
#include "support/CommaLocale.h"
#include "support/QtPrinters.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Whole seconds, so that comparing dates as ISO text, which stops at seconds, loses nothing.
const QDateTime SourceTime(QDate(2025, 3, 1), QTime(10, 30, 0));
const QString HelpName = QStringLiteral("ZAMRQV.htm");
const QString ProgressCaption = QStringLiteral("Downloading Help File");

// A failed ASSERT leaves only this function: the failure is recorded, but the calling test goes on
// with whatever the file then holds.
void WriteFile(const QString& Path, const QByteArray& Bytes, const QDateTime& Modified) {
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << Path.toStdString();
    ASSERT_EQ(file.write(Bytes), Bytes.size());
    ASSERT_TRUE(file.setFileTime(Modified, QFileDevice::FileModificationTime));
}

// A file that is missing or cannot be opened reads as empty, so a comparison with expected
// contents fails without a separate check for existence.
QByteArray ReadFile(const QString& Path) {
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Several chunks of the copy, so that a copy can be stopped half-way.
QByteArray HelpBytes(char Fill) {
    // 204800 bytes, which the progress text shows as "200 KB". The fill letter tells whose bytes a
    // file holds: 's' for the share's, 'o' for an older local copy.
    return QByteArray(200 * 1024, Fill);
}

// Counts the progress windows shown; when asked, presses Abort as the first progress arrives,
// which is always before the copy's end reaches the window.
class TProgressWindowWatch : public QObject {
public:
    // A filter on the application object sees the events of all widgets, so the window is caught
    // although it is only created inside the call under test.
    explicit TProgressWindowWatch(bool AbortOnProgress = false) : FAbortOnProgress(AbortOnProgress) {
        qApp->installEventFilter(this);
    }
    ~TProgressWindowWatch() override { qApp->removeEventFilter(this); }

    int Shown = 0;
    QString Text;
    QString ProgressText;

protected:
    // Returns false on each path, so the events still reach their windows and the watch changes
    // nothing unless it was asked to abort.
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        auto* window = qobject_cast<TMessageDialog*>(Watched);
        if (Event->type() != QEvent::Show || !window || window->windowTitle() != ProgressCaption)
            return false;
        ++Shown;
        // Read at the Show event, so the message must be in the window before it is shown.
        Text = window->Message();
        auto* bar = window->findChild<QProgressBar*>();
        auto* label = window->findChild<QLabel*>(QStringLiteral("ProgressLabel"));
        // The window is the context object, so the connection ends with it. The label is read at
        // the moment the bar's value changes; a label updated after the bar would be read one step
        // late. Each change overwrites ProgressText, which leaves the last one for the test.
        connect(bar, &QProgressBar::valueChanged, window, [this, window, label] {
            ProgressText = label->text();
            if (FAbortOnProgress)
                window->Button(TMsgDlgBtn::mbAbort)->click();
        });
        return false;
    }

private:
    const bool FAbortOnProgress;
};

// A temporary folder stands for the network share, another for the user's data folders.
class HelpManagerTest : public BaseFormTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(share.isValid() && dataHome.isValid() && localDisk.isValid());
        // QStandardPaths takes the user's data folder from this variable on Linux, so it must be
        // set before anything asks for the local copy's path. Without it the tests would write
        // into the real data folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
        SetApplicationTitle(QStringLiteral("Quorvel"));
        // The added slash keeps out folders whose names merely begin like the share's: with a
        // share at /tmp/a, the path /tmp/ab/x is local. The folders for the data and the local
        // disk are local by this test too.
        previousTest = SetNetworkFileSystemTest(
            [this](const QString& Path) { return Path.startsWith(share.path() + QLatin1Char('/')); });
        previousPresenter = SetMessageDialogPresenter([this](TMessageDialog& Box) {
            boxes.append(Box.windowTitle() + QStringLiteral(": ") + Box.Message());
            boxButtons = Box.Buttons();
            // The box was appended just above, so the first box takes answer 0, the second answer
            // 1. Past the end of the list the answer is Ignore, which ends a Retry loop that would
            // otherwise run for ever.
            const int answer = answers.value(boxes.size() - 1, mrIgnore);
            // The file is written before Retry is returned, so the next attempt already finds it.
            if (answer == mrRetry && createSourceOnRetry)
                WriteFile(SharedHelpFile(), HelpBytes('s'), SourceTime);
            return answer;
        });
        // The flag outlives a retrieval, and while it is set later requests are dropped; one left
        // over from another test would make this one do nothing.
        HelpFileAbortFlag() = false;
        // A recognisable value, so that a help file left alone can be told from one that was
        // cleared.
        SetApplicationHelpFile(QStringLiteral("previous.htm"));
    }

    void TearDown() override {
        SetMessageDialogPresenter(previousPresenter);
        SetNetworkFileSystemTest(previousTest);
        HelpFileAbortFlag() = false;
        SetApplicationHelpFile(QString());
        SetApplicationTitle(QString());
        qunsetenv("XDG_DATA_HOME");
    }

    QString SharedHelpFile() const { return share.filePath(HelpName); }
    static QString AppDataFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation); }
    // The folder name repeats the title given in SetUp; the two must change together.
    static QString LocalCopy() { return AppDataFolder() + QStringLiteral("/Quorvel/") + HelpName; }

    QTemporaryDir share;
    QTemporaryDir dataHome;
    QTemporaryDir localDisk;
    TNetworkFileSystemTest previousTest;
    TMessageDialogPresenter previousPresenter;
    QStringList boxes;
    // The buttons of the latest box only, while boxes keeps the text of each one.
    QList<TMsgDlgBtn> boxButtons;
    QList<int> answers;
    bool createSourceOnRetry = false;
};

struct TByteSizeCase {
    qint64 Size;
    const char* Text;
    const char* CommaText;
};

// GoogleTest finds this by the argument's namespace and uses it in failure messages in place of a
// dump of the structure's bytes.
void PrintTo(const TByteSizeCase& Case, std::ostream* Os) {
    *Os << Case.Size;
}

// A unit takes over only above its boundary: 1024 is still shown in bytes, and 1025 is the first
// in KB. 1025 / 1024 is 1.00098, which rounds to 1.00 and loses its zeros to give "1 KB"; 1100 /
// 1024 is 1.074 and gives "1.07 KB". The last two sizes do not fit a signed 32-bit number, hence
// the LL.
const TByteSizeCase ByteSizeCases[] = {
    {0, "0 bytes", "0 bytes"},
    {1024, "1024 bytes", "1024 bytes"},
    {1025, "1 KB", "1 KB"},
    {1100, "1.07 KB", "1,07 KB"},
    {1536, "1.5 KB", "1,5 KB"},
    {1048576, "1024 KB", "1024 KB"},
    {1048577, "1 MB", "1 MB"},
    {1073741824, "1024 MB", "1024 MB"},
    {1073741824LL + 536870912LL, "1.5 GB", "1,5 GB"},
    {5LL * 1073741824LL, "5 GB", "5 GB"},
};

class ByteSizes : public ::testing::TestWithParam<TByteSizeCase> {};

} // namespace

TEST_P(ByteSizes, ShowAtMostTwoDecimalsInTheUsersNumbers) {
    const TByteSizeCase& c = GetParam();
    {
        // A default-constructed QLocale is the default of that moment. The check below is an
        // EXPECT, so a failure still reaches the line that puts this locale back before the comma
        // locale is made.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(FormatByteSize(c.Size), c.Text);
        QLocale::setDefault(previous);
    }
    const CommaLocale comma;
    EXPECT_EQ(FormatByteSize(c.Size), c.CommaText);
}

INSTANTIATE_TEST_SUITE_P(HelpManager, ByteSizes, ::testing::ValuesIn(ByteSizeCases));

TEST(HelpManagerSources, AreOnAShareByTheirDoubleSlashOrTheirFileSystem) {
    // With a test that answers no to everything, the first two paths can count as network sources
    // only by their leading double slash or backslash.
    const TNetworkFileSystemTest previous = SetNetworkFileSystemTest([](const QString&) { return false; });
    EXPECT_TRUE(IsNetworkSource(QStringLiteral("//server/help/ZAMRQV.htm")));
    EXPECT_TRUE(IsNetworkSource(QStringLiteral("\\\\server\\help\\ZAMRQV.htm")));
    EXPECT_FALSE(IsNetworkSource(QStringLiteral("/opt/quorvel/ZAMRQV.htm")));
    // Now the path has no double slash, so the answer can come only from the file-system test.
    SetNetworkFileSystemTest([](const QString& Path) { return Path.startsWith(QStringLiteral("/mnt/")); });
    EXPECT_TRUE(IsNetworkSource(QStringLiteral("/mnt/help/ZAMRQV.htm")));
    SetNetworkFileSystemTest(previous);

    for (const quint32 type : {0x6969u, 0x517Bu, 0xFE534D42u, 0xFF534D42u, 0x5346414Fu, 0x6B414653u, 0x73757245u,
                               0x564Cu, 0x01021997u})
        EXPECT_TRUE(IsNetworkFileSystemType(type)) << std::hex << type;
    // FUSE, ext4, tmpfs, procfs.
    for (const quint32 type : {0x65735546u, 0xEF53u, 0x01021994u, 0x9FA0u})
        EXPECT_FALSE(IsNetworkFileSystemType(type)) << std::hex << type;
    EXPECT_FALSE(OnNetworkFileSystem(QStringLiteral("/proc/version")));
    // A path that does not exist must come out as not being on a network.
    EXPECT_FALSE(OnNetworkFileSystem(QStringLiteral("/proc/no-such-file")));
}

TEST_F(HelpManagerTest, ALocalHelpFileIsUsedWhereItIs) {
    const QString local = localDisk.filePath(HelpName);
    WriteFile(local, HelpBytes('l'), SourceTime);
    const TProgressWindowWatch watch;

    QString dest;
    // For a local source the destination is the source path itself, and RetrieveHelpFile below
    // then makes that path the help file.
    EXPECT_TRUE(GetLocalHelpCopy(local, dest));
    EXPECT_EQ(dest, local);
    RetrieveHelpFile(local);
    EXPECT_EQ(ApplicationHelpFile(), local);
    EXPECT_EQ(watch.Shown, 0);
    // Using the file in place also means that no copy turns up in the data folder.
    EXPECT_FALSE(QFileInfo::exists(LocalCopy()));
}

TEST_F(HelpManagerTest, ABareFileNameIsLookedForBesideTheExecutable) {
    // The test writes no file beside the executable; what it checks is the path put together from
    // the folder and the name.
    RetrieveHelpFile(HelpName);
    EXPECT_EQ(ApplicationHelpFile(), QCoreApplication::applicationDirPath() + u'/' + HelpName);
}

TEST_F(HelpManagerTest, NoFileNameRetrievesNothing) {
    SetApplicationHelpFile(QString()); // as an Abort in the error message leaves it
    RetrieveHelpFile(QString());
    // A path that ends in a slash has no file name, so it counts as no request, unlike a named
    // file missing from the share, which brings up the error box.
    RetrieveHelpFile(share.path() + u'/');
    EXPECT_EQ(ApplicationHelpFile(), "");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
}

TEST_F(HelpManagerTest, AShareFileIsCopiedOnceAndTheCopyIsUsedWhileItMatches) {
    WriteFile(SharedHelpFile(), HelpBytes('s'), SourceTime);
    const TProgressWindowWatch watch;

    RetrieveHelpFile(SharedHelpFile());
    EXPECT_EQ(ApplicationHelpFile(), LocalCopy());
    EXPECT_EQ(ReadFile(LocalCopy()), HelpBytes('s'));
    // The copy must carry the source's date, not the time of copying, because the date decides
    // later whether the copy is still current.
    EXPECT_EQ(QFileInfo(LocalCopy()).lastModified().toString(Qt::ISODate), SourceTime.toString(Qt::ISODate));
    EXPECT_EQ(watch.Shown, 1);
    EXPECT_EQ(watch.Text, "Retrieving help file for Quorvel\nPress \"ABORT\" to cancel this process");
    EXPECT_EQ(watch.ProgressText, "200 KB out of 200 KB");

    // The second request finds a copy of the same date and size, so the count of progress windows
    // stays at 1.
    RetrieveHelpFile(SharedHelpFile());
    EXPECT_EQ(ApplicationHelpFile(), LocalCopy());
    EXPECT_EQ(watch.Shown, 1);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    // Nothing but the copy is left behind in the folder.
    EXPECT_EQ(QDir(AppDataFolder() + QStringLiteral("/Quorvel")).entryList(QDir::Files), QStringList{HelpName});
}

namespace {

enum class TLocalCopy { SameDateAndSize, OtherSize, OtherDate, Missing };

struct TCurrentCase {
    const char* Name;
    TLocalCopy Copy;
    bool Copied;
};

void PrintTo(const TCurrentCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

const TCurrentCase CurrentCases[] = {
    {"a copy of the same date and size is current", TLocalCopy::SameDateAndSize, false},
    {"a copy of another size is copied again", TLocalCopy::OtherSize, true},
    {"a copy of another date is copied again", TLocalCopy::OtherDate, true},
    {"a missing copy is made", TLocalCopy::Missing, true},
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test beside the one the fixture already has.
class LocalCopies : public HelpManagerTest, public ::testing::WithParamInterface<TCurrentCase> {};

} // namespace

TEST_P(LocalCopies, AreCopiedAgainOnlyWhenTheyDifferInDateOrSize) {
    const TCurrentCase& c = GetParam();
    WriteFile(SharedHelpFile(), HelpBytes('s'), SourceTime);
    // WriteFile makes no folders. In the Missing case the folder therefore exists and only the
    // file is absent.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(LocalCopy()).path()));
    switch (c.Copy) {
    case TLocalCopy::SameDateAndSize:
        // Same date and size but other bytes: the 'o' must survive, which shows that the contents
        // are not compared.
        WriteFile(LocalCopy(), HelpBytes('o'), SourceTime);
        break;
    case TLocalCopy::OtherSize:
        // One byte longer, 204801 against 204800, with the same date, so that size alone makes the
        // difference.
        WriteFile(LocalCopy(), HelpBytes('o') + "x", SourceTime);
        break;
    case TLocalCopy::OtherDate:
        // The same size but an hour older, so that the date alone makes the difference.
        WriteFile(LocalCopy(), HelpBytes('o'), SourceTime.addSecs(-3600));
        break;
    case TLocalCopy::Missing:
        break;
    }

    QString dest;
    EXPECT_TRUE(GetLocalHelpCopy(SharedHelpFile(), dest));
    EXPECT_EQ(dest, LocalCopy());
    EXPECT_EQ(ReadFile(LocalCopy()), c.Copied ? HelpBytes('s') : HelpBytes('o'));
}

INSTANTIATE_TEST_SUITE_P(HelpManager, LocalCopies, ::testing::ValuesIn(CurrentCases));

TEST_F(HelpManagerTest, AFolderThatCannotBeMadeLeavesTheCopyInTheDataFolderItself) {
    WriteFile(SharedHelpFile(), HelpBytes('s'), SourceTime);
    ASSERT_TRUE(QDir().mkpath(AppDataFolder()));
    // A plain file already has the folder's name, so the folder cannot be created and the copy has
    // to go one level up.
    WriteFile(AppDataFolder() + QStringLiteral("/Quorvel"), "a file where the folder would be", SourceTime);

    QString dest;
    EXPECT_TRUE(GetLocalHelpCopy(SharedHelpFile(), dest));
    EXPECT_EQ(dest, AppDataFolder() + u'/' + HelpName);
    EXPECT_EQ(ReadFile(dest), HelpBytes('s'));
}

TEST_F(HelpManagerTest, TheTitleNamesOneFolderInsideTheDataFolder) {
    WriteFile(SharedHelpFile(), HelpBytes('s'), SourceTime);
    for (const char* title : {"../../Elsewhere", "..", "Group/Notes"}) {
        SetApplicationTitle(QString::fromLatin1(title));
        QString dest;
        ASSERT_TRUE(GetLocalHelpCopy(SharedHelpFile(), dest)) << title;
        const QFileInfo copy(dest);
        // The folder of the copy must lie directly in the data folder. If "Group/Notes" were taken
        // as two folders, the parent would be Group; if ".." were taken as it stands, the copy
        // would land outside.
        EXPECT_EQ(QFileInfo(copy.absolutePath()).absolutePath(), AppDataFolder()) << title;
        EXPECT_EQ(ReadFile(dest), HelpBytes('s')) << title;
    }
}

TEST_F(HelpManagerTest, AnAbortKeepsTheHelpFileAndLaterRequestsChangeNothingSilently) {
    WriteFile(SharedHelpFile(), HelpBytes('s'), SourceTime);
    {
        // The block ends this watch before the next one is made, so that two filters never count
        // the same window.
        const TProgressWindowWatch abortAtOnce(true);
        RetrieveHelpFile(SharedHelpFile());
        EXPECT_EQ(abortAtOnce.Shown, 1);
    }
    EXPECT_TRUE(HelpFileAbortFlag());
    EXPECT_EQ(ApplicationHelpFile(), "previous.htm");

    const TProgressWindowWatch watch;
    // The flag is still set, so three requests that would otherwise act are dropped: the first
    // would copy, the second would bring up the error box and the third would use a local file.
    RetrieveHelpFile(SharedHelpFile());
    RetrieveHelpFile(share.filePath(QStringLiteral("missing.htm")));
    RetrieveHelpFile(localDisk.filePath(HelpName));
    EXPECT_EQ(ApplicationHelpFile(), "previous.htm");
    EXPECT_EQ(watch.Shown, 0);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
}

namespace {

struct TStopCase {
    const char* Name;
    bool AbortBefore;
    int CancelAtCall; // the progress call that answers Cancel; 0 for none
};

void PrintTo(const TStopCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

// The count starts at 0 and is raised before it is compared, so the first progress call is 1, and
// a CancelAtCall of 0 never matches.
const TStopCase StopCases[] = {
    {"the abort flag set before the copy", true, 0},
    {"the progress routine cancels at the start", false, 1},
    {"the progress routine cancels half-way", false, 2},
};

class StoppedCopies : public HelpManagerTest, public ::testing::WithParamInterface<TStopCase> {};

} // namespace

TEST_P(StoppedCopies, LeaveTheDestinationAsItWas) {
    const TStopCase& c = GetParam();
    WriteFile(SharedHelpFile(), HelpBytes('s'), SourceTime);
    const QString dest = localDisk.filePath(HelpName);
    WriteFile(dest, "the earlier copy", SourceTime.addDays(-1));

    // Declared before the thread, as is the counter below, so that both are destroyed after it.
    std::atomic<bool> abort = c.AbortBefore;
    int calls = 0;
    tRetrivalThread thread(SharedHelpFile(), dest, nullptr, abort,
                           [&](qint64, qint64, TCopyProgressReason) {
                               return ++calls == c.CancelAtCall ? TCopyProgressAnswer::Cancel
                                                                : TCopyProgressAnswer::Continue;
                           });
    thread.start();
    thread.WaitUntilDone();
    EXPECT_TRUE(thread.Done());
    // A stopped copy still ends as done; only Success tells it from a finished one.
    EXPECT_FALSE(thread.Success());
    EXPECT_EQ(ReadFile(dest), "the earlier copy");
    // No partly written file may stay beside the destination either.
    EXPECT_EQ(QDir(localDisk.path()).entryList(QDir::Files), QStringList{HelpName});
}

INSTANTIATE_TEST_SUITE_P(HelpManager, StoppedCopies, ::testing::ValuesIn(StopCases));

namespace {

// Unchanged means "previous.htm" from SetUp, Cleared an empty name, and LocalCopy the path in the
// data folder.
enum class TOutcome { Unchanged, Cleared, LocalCopy };

struct TErrorBoxCase {
    const char* Name;
    QList<int> Answers;
    bool SourceAppearsOnRetry;
    int Boxes;
    TOutcome Outcome;
};

void PrintTo(const TErrorBoxCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

// Each failed attempt shows one box. Retry, Retry, Ignore is three attempts and three boxes; with
// the source appearing on Retry, the second attempt succeeds, so one box remains.
const TErrorBoxCase ErrorBoxCases[] = {
    {"Abort clears the help file", {mrAbort}, false, 1, TOutcome::Cleared},
    {"Ignore keeps it", {mrIgnore}, false, 1, TOutcome::Unchanged},
    {"Retry tries again, and succeeds once the file is there", {mrRetry}, true, 1, TOutcome::LocalCopy},
    {"Retry asks again while the file is missing", {mrRetry, mrRetry, mrIgnore}, false, 3, TOutcome::Unchanged},
};

class ErrorBoxAnswers : public HelpManagerTest, public ::testing::WithParamInterface<TErrorBoxCase> {};

} // namespace

TEST_P(ErrorBoxAnswers, DecideWhatBecomesOfTheHelpFile) {
    const TErrorBoxCase& c = GetParam();
    answers = c.Answers;
    createSourceOnRetry = c.SourceAppearsOnRetry;

    RetrieveHelpFile(SharedHelpFile()); // not on the share yet
    // An ASSERT, because first() below needs a list that is not empty.
    ASSERT_EQ(boxes.size(), c.Boxes);
    EXPECT_EQ(boxes.first(), "Help File: Error while trying to open \"Thin Client\" help.");
    // The parentheses keep the commas in the list from splitting the macro's arguments.
    EXPECT_EQ(boxButtons, (QList<TMsgDlgBtn>{TMsgDlgBtn::mbAbort, TMsgDlgBtn::mbRetry, TMsgDlgBtn::mbIgnore}));
    switch (c.Outcome) {
    case TOutcome::Unchanged:
        EXPECT_EQ(ApplicationHelpFile(), "previous.htm");
        break;
    case TOutcome::Cleared:
        EXPECT_EQ(ApplicationHelpFile(), "");
        break;
    case TOutcome::LocalCopy:
        EXPECT_EQ(ApplicationHelpFile(), LocalCopy());
        EXPECT_EQ(ReadFile(LocalCopy()), HelpBytes('s'));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(HelpManager, ErrorBoxAnswers, ::testing::ValuesIn(ErrorBoxCases));
