// The user's certificate store and the choice of the logon certificate, over certificates that
// openssl makes for the test.
#include "broker/UnilogCertificates.h"

#include "support/QtPrinters.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// KeyUsage goes to openssl as it stands, and Permissions are set on the finished file.
struct TMadeIdentity {
    const char* File;
    const char* CommonName;
    const char* KeyUsage;
    QFileDevice::Permissions Permissions;
};

// The mode a store file needs to be read. 05-open.pem adds reading for group and others and is
// otherwise fit for signing, so its mode is what keeps it out.
const QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// In the order of their file names, as the store reads them.
const TMadeIdentity Made[] = {
    {"01-first.pem", "DOE.JANE.1000", "critical,digitalSignature", OwnerOnly},
    {"02-signing.pem", "DOE.JANE signature key", "digitalSignature,nonRepudiation", OwnerOnly},
    {"03-card.pem", "DOE.JANE Card Authentication", "digitalSignature", OwnerOnly},
    {"04-cipher.pem", "DOE.JANE.ENCIPHER", "keyEncipherment", OwnerOnly},
    {"05-open.pem", "DOE.JANE.OPEN", "digitalSignature", OwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther},
    {"06-last.pem", "DOE.JANE.2000", "digitalSignature,keyEncipherment", OwnerOnly},
};

class UnilogCertificates : public ::testing::Test {
protected:
    // The keys are made once for the suite, as the tests just read the folder. A failed assertion
    // in MakeIdentity leaves that function alone, so the loop goes on to the next file.
    static void SetUpTestSuite() {
        folder = std::make_unique<QTemporaryDir>();
        for (const TMadeIdentity& m : Made)
            MakeIdentity(m);
    }
    // Dropping the pointer deletes the folder with its private keys at the end of the suite.
    static void TearDownTestSuite() { folder.reset(); }

    // A key and a certificate valid for two days from now, in one PEM file.
    static void MakeIdentity(const TMadeIdentity& M) {
        const QString path = folder->filePath(M.File);
        QProcess openssl;
        // The certificate is self-signed, so no authority is needed, and "-nodes" leaves the key
        // unencrypted, so it can be read without a passphrase.
        openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                                  "-keyout", path + ".key", "-out", path + ".crt", "-days", "2", "-subj",
                                  QString("/CN=") + M.CommonName, "-addext", QString("keyUsage=") + M.KeyUsage});
        ASSERT_TRUE(openssl.waitForFinished(-1) && openssl.exitCode() == 0) << openssl.readAllStandardError().toStdString();
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The key goes in before the certificate. Both parts are removed afterwards, so the folder
        // ends up with the joined files alone and the store meets no half of an identity.
        for (const QString& part : {path + ".key", path + ".crt"}) {
            QFile in(part);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            out.write(in.readAll());
            in.remove();
        }
        out.close();
        // Set explicitly, because the mode of a new file depends on the umask of whoever runs the
        // tests.
        ASSERT_TRUE(out.setPermissions(M.Permissions));
    }

    // Keeps the order of the list, so comparing names also checks the order in which the store was
    // read.
    static QStringList Names(const QList<TUnilogIdentity>& Identities) {
        QStringList names;
        for (const TUnilogIdentity& identity : Identities)
            names += identity.FriendlyName();
        return names;
    }

    static inline std::unique_ptr<QTemporaryDir> folder;
};

} // namespace

TEST_F(UnilogCertificates, TheStoreSkipsAFileOthersMayRead) {
    // Six files were made and five come back, in file name order. One unfit file does not spoil
    // the rest.
    const QList<TUnilogIdentity> store = ReadIdentityStore(folder->path());
    EXPECT_EQ(Names(store), (QStringList{"DOE.JANE.1000", "DOE.JANE signature key", "DOE.JANE Card Authentication",
                                         "DOE.JANE.ENCIPHER", "DOE.JANE.2000"}));
    for (const TUnilogIdentity& identity : store)
        EXPECT_FALSE(identity.Key.isNull()) << identity.FriendlyName().toStdString();
}

TEST_F(UnilogCertificates, OnlyValidSigningCertificatesOfOtherNamesAreOfferedTheLastOneChosen) {
    const QList<TUnilogIdentity> offered = LogonIdentities(ReadIdentityStore(folder->path()), QDateTime::currentDateTimeUtc());
    // Of the five the store returns, 04-cipher.pem lacks digitalSignature. 02-signing.pem and
    // 03-card.pem have it and are still left out, so key usage alone does not decide.
    ASSERT_EQ(Names(offered), (QStringList{"DOE.JANE.1000", "DOE.JANE.2000"}));
}

TEST_F(UnilogCertificates, NothingIsOfferedOutsideTheValidityPeriod) {
    const QList<TUnilogIdentity> store = ReadIdentityStore(folder->path());
    // The time is an argument, so the test moves the clock and not the certificates: with two days
    // of validity, three days ahead is past the end and one day back is before the start.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EXPECT_TRUE(LogonIdentities(store, now.addDays(3)).isEmpty()) << "expired";
    EXPECT_TRUE(LogonIdentities(store, now.addDays(-1)).isEmpty()) << "not valid yet";
}

TEST_F(UnilogCertificates, AMissingStoreHoldsNothing) {
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(ReadIdentityStore(folder->filePath("no-such-folder")).isEmpty());
}
