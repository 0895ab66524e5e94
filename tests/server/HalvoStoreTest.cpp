/*
 * Checks that the store creates its schema, takes the seed, verifies codes and contexts, and keeps
 * no code as typed. HalvoStoreTest gives every test an empty folder of its own, while
 * SeededStoreTest shares one seeded file among tests that only read it. Probe looks at the file
 * behind the store's back, and Seed() hands out the one seed that all tests measure the store
 * against.
 */
#include "DemoSeed.h"
#include "HalvoStore.h"
#include "StoreSchema.h"

#include "platform/Exception.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

// Runs one statement on the file through a connection of its own, beside the store's.
QVariant Probe(const QString& path, const QString& statement) {
    QVariant value;
    {
        // The inner scope ends the query and the database handle before removeDatabase, which
        // needs the connection to be out of use. The fixed name is then free for the next call.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
        database.setDatabaseName(path);
        database.open();
        QSqlQuery query(database);
        query.exec(statement);
        if (query.next())
            value = query.value(0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return value;
}

const DemoSeed& Seed() {
    // Loaded at the first call and kept for the whole run. It is const, so a test that needs a
    // faulty seed changes a copy.
    static const DemoSeed seed = DemoSeed::Load(QStringLiteral(HALVOD_SEED_PATH));
    return seed;
}

class HalvoStoreTest : public ::testing::Test {
protected:
    QString Path() const { return FDir.filePath(QStringLiteral("halvod.sqlite")); }

    // GoogleTest builds a new fixture object for every test, so each starts with a fresh folder,
    // which is removed together with that object.
    QTemporaryDir FDir;
};

TEST_F(HalvoStoreTest, NewDatabaseGetsTheSchemaThenTheSeed) {
    {
        HalvoStore store(Path());
        EXPECT_TRUE(store.IsEmpty());
        Seed().ApplyTo(store);
        EXPECT_FALSE(store.IsEmpty());
        for (const QString& option : Seed().Options)
            EXPECT_TRUE(store.HasOption(option)) << option.toStdString();
        EXPECT_TRUE(store.HasOption(QStringLiteral("QL ZAMR GUI CHART")));
        EXPECT_FALSE(store.HasOption(QStringLiteral("NO SUCH OPTION")));
    }
    // Read once the store above has closed, this shows the schema version was written to the file
    // itself.
    EXPECT_EQ(Probe(Path(), QStringLiteral("PRAGMA user_version")).toInt(), LatestSchemaVersion());
}

// One database seeded for the whole suite and closed again: hashing the codes is slow on purpose.
class SeededStoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Path() reads Dir, so the folder must exist before the store is opened.
        Dir = new QTemporaryDir;
        HalvoStore store(Path());
        Seed().ApplyTo(store);
    }
    static void TearDownTestSuite() {
        delete Dir;
        Dir = nullptr;
    }
    static QString Path() { return Dir->filePath(QStringLiteral("halvod.sqlite")); }

    static QTemporaryDir* Dir;
};

QTemporaryDir* SeededStoreTest::Dir = nullptr;

TEST_F(SeededStoreTest, CodesVerifyAfterReopeningAndWrongOnesDoNot) {
    const QList<NewUser>& users = Seed().Users;
    // The cross-check below tries the second user's verify code on the first, which takes two
    // users.
    ASSERT_GE(users.size(), 2);
    const HalvoStore store(Path()); // the access-code key must have been kept with the file
    for (const NewUser& user : users) {
        SCOPED_TRACE(user.Details.Name.toStdString());
        const std::optional<StoredUser> found = store.FindUserByAccessCode(user.AccessCode);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->Duz, user.Details.Duz);
        EXPECT_EQ(found->Name, user.Details.Name);
        EXPECT_EQ(found->VerifyExpired, user.VerifyExpired);
        EXPECT_TRUE(store.CheckVerifyCode(user.Details.Duz, user.VerifyCode));
        // A code short of its last character must fail, so a matching beginning is not enough. The
        // access code is tried in lower case next, which requires every access code in the seed to
        // hold a capital letter.
        EXPECT_FALSE(store.CheckVerifyCode(user.Details.Duz, user.VerifyCode.chopped(1)));
        EXPECT_FALSE(store.FindUserByAccessCode(user.AccessCode.toLower()));
    }
    EXPECT_FALSE(store.CheckVerifyCode(users[0].Details.Duz, users[1].VerifyCode));
    // The seed must not use the number 999999: it stands for a user who does not exist, tried with
    // a code that is right for another.
    EXPECT_FALSE(store.CheckVerifyCode(999999, users[0].VerifyCode));
    // Without an expired user in the seed, the comparison of VerifyExpired above would only ever
    // see false.
    EXPECT_TRUE(std::any_of(users.begin(), users.end(), [](const NewUser& u) { return u.VerifyExpired; }));
}

TEST_F(SeededStoreTest, UsersMayUseOnlyTheirContexts) {
    const HalvoStore store(Path());
    int refused = 0;
    for (const NewUser& user : Seed().Users)
        for (const QString& option : Seed().Options) {
            EXPECT_EQ(store.UserMayUseOption(user.Details.Duz, option), user.Contexts.contains(option));
            // Adds 1 for every pair that must be refused. If the total stayed 0, the loop would
            // have tested permissions and no refusals.
            refused += !user.Contexts.contains(option);
        }
    EXPECT_GT(refused, 0) << "the seed should have a user without some context";
}

TEST_F(SeededStoreTest, NoCodeIsStoredAsTyped) {
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Searches the raw bytes of the whole file, so a code left in any table or column would be
    // found, not just in the one meant for it.
    const QByteArray stored = file.readAll();
    for (const NewUser& user : Seed().Users) {
        EXPECT_FALSE(stored.contains(user.AccessCode.toUtf8())) << user.AccessCode.toStdString();
        EXPECT_FALSE(stored.contains(user.VerifyCode.toUtf8())) << user.VerifyCode.toStdString();
    }
}

TEST_F(HalvoStoreTest, AFailedSeedLeavesTheStoreEmpty) {
    DemoSeed broken = Seed();
    // The fault sits in the second entry, so anything already stored for the first has to be
    // undone as well, which the two checks at the end confirm.
    broken.Users.insert(1, broken.Users.front()); // the same user number twice
    HalvoStore store(Path());
    EXPECT_THROW(broken.ApplyTo(store), Exception);
    EXPECT_TRUE(store.IsEmpty());
    EXPECT_FALSE(store.FindUserByAccessCode(Seed().Users.front().AccessCode));
}

TEST_F(HalvoStoreTest, RefusesADatabaseNewerThanItsSchema) {
    { HalvoStore store(Path()); }
    // The store above has created the file at the latest version. Raising the number by one
    // imitates a file written by a newer program, which the constructor must reject.
    Probe(Path(), QStringLiteral("PRAGMA user_version = %1").arg(LatestSchemaVersion() + 1));
    EXPECT_THROW(HalvoStore store(Path()), Exception);
}

TEST_F(HalvoStoreTest, ABrokenSeedFileNamesTheFault) {
    // In order: text cut off in mid-array, a context missing from the options, a user without a
    // verify code, and a user number that is not whole. Named is the part of the message that
    // points to the fault.
    const struct {
        const char* Content;
        const char* Named;
    } cases[] = {
        {"{\"options\": [", "not JSON"},
        {"{\"options\": [\"A\"], \"users\": [{\"duz\": 1, \"name\": \"N\", \"accessCode\": \"a\","
         " \"verifyCode\": \"v\", \"contexts\": [\"B\"]}]}",
         "\"B\""},
        {"{\"options\": [\"A\"], \"users\": [{\"duz\": 1, \"name\": \"N\", \"accessCode\": \"a\", \"contexts\": []}]}",
         "verifyCode"},
        {"{\"options\": [\"A\"], \"users\": [{\"duz\": 1.5, \"name\": \"N\", \"accessCode\": \"a\","
         " \"verifyCode\": \"v\", \"contexts\": []}]}",
         "duz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Content);
        QFile file(FDir.filePath(QStringLiteral("seed.json")));
        // Truncate matters because the cases share one file: a shorter text would otherwise keep
        // the tail of the one before.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.Content);
        file.close();
        try {
            DemoSeed::Load(file.fileName());
            // Reached only if Load accepts the broken file; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Named))) << e.Message().toStdString();
        }
    }
}

} // namespace
