// The parameter, signature, symbol-table, patch and version calls against halvod.
#include "SettingsSession.h"

#include "broker/BrokerError.h"
#include "broker/SignedOnBroker.h"
#include "data/rCore.h"
#include "net/QLNet.h"
#include "platform/VersionResource.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class ParameterCalls : public SettingsSession {};

} // namespace

TEST_F(ParameterCalls, AUsersOwnValueComesBeforeTheServersAndAnUnknownParameterIsEmpty) {
    EXPECT_EQ(FetchUserParameter("QLWQL VERIFY NOTE TITLE"), "1");
    EXPECT_EQ(FetchUserParameter("QLWQL NO SUCH PARAMETER"), "");
    // The same parameter is asked again as another user: the developer gets "1", the clinician
    // "0", so an answer must not be carried over a change of user.
    SignOnAs(kClinician);
    EXPECT_EQ(FetchUserParameter("QLWQL VERIFY NOTE TITLE"), "0");
}

TEST_F(ParameterCalls, AMultiValuedParameterReplacesTheDestinationLineByLine) {
    TStringList emails;
    // The old line must be gone afterwards; the call replaces the list and does not append to it.
    emails.Add("stale");
    FetchUserParameterList(emails, "QL ZAMR EXCEPTION EMAIL");
    EXPECT_EQ(emails.ToQStringList(), (QStringList{"1^first@example.org", "2^second@example.org"}));
}

TEST_F(ParameterCalls, OnlyTheSignedOnUsersOwnSignatureCodeIsValid) {
    const struct {
        // The code is compared with regard to case, and neither another user's code nor an empty
        // one passes.
        QString Code;
        bool Valid;
    } cases[] = {{"SIGN301", true}, {"sign301", false}, {"SIGN302", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ValidateSignatureCode(c.Code), c.Valid) << c.Code.toStdString();
}

TEST_F(ParameterCalls, TheSymbolTableIsNamesEqualsValuesAndOnlyForDevelopers) {
    TStringList symbols;
    symbols.Add("stale");
    LoadServerSymbolTable(symbols);
    EXPECT_EQ(symbols.ToQStringList(), (QStringList{"DUZ=301", "DIVISION=500", "CONTEXT=QL ZAMR GUI CHART",
                                                    "SERVER=HALVO-SETTINGS-TEST"}));
    SignOnAs(kClinician);
    // The exception is caught by hand because its text matters: another broker error would not
    // prove that the developer check refused the call.
    try {
        LoadServerSymbolTable(symbols);
        FAIL() << "a clinician read the symbol table";
    } catch (const EBrokerError& e) {
        EXPECT_TRUE(e.Message().contains("developers only")) << e.Message().toStdString();
    }
}

TEST_F(ParameterCalls, PatchesAndVersionsAreWhatTheServerHolds) {
    EXPECT_TRUE(IsPatchInstalled("PEK*1.0*175"));
    EXPECT_FALSE(IsPatchInstalled("PEK*1.0*999"));
    EXPECT_EQ(FetchServerVersion("QL QV SET LOCATIONS", "1.0.0.0"), "1.0.0.0");
    EXPECT_EQ(FetchServerVersion("QL NO SUCH OPTION", "1.0.0.0"), "0.0.0.0");
}

TEST_F(ParameterCalls, TheIdtTextIsEmptyWhenTheServerFailsAndNothingIsRaised) {
    QString text;
    FetchIDTValidText(text);
    EXPECT_EQ(text, "Valid for 10 days");
    // Makes the next IDTVALID call fail once. It is asserted because without the fault the second
    // fetch would succeed and test nothing.
    ASSERT_EQ(RemoteCallText("XTEST FAULT", {QStringLiteral("QLWQV IDTVALID"), QStringLiteral("ERROR"), 1}), "1");
    FetchIDTValidText(text);
    // The text of the first fetch is still in the variable, so empty means that the failing call
    // cleared it.
    EXPECT_EQ(text, "");
}

// What scripts/demo starts: the demo server must be the version this client requires, or the
// start-up check refuses to run.
TEST(DemoServerVersion, IsTheVersionTheClientRequires) {
    TempSettings settings;
    // Started without arguments, so neither the testing switch nor the settings seed applies,
    // unlike in the fixture above.
    HalvodProcess demo{{}};
    CreateBrokerIfNeeded();
    SharedBroker()->AccessVerifyCodes = DemoSeedUser("ZZDEMO,PROVIDER").Codes();
    ASSERT_TRUE(ConnectAndSignOn("QL ZAMR GUI CHART", {"S=127.0.0.1", "P=" + QString::number(demo.Port())}));
    // The required version is the first word of the InternalName resource; the server's answer
    // must match it exactly.
    const QString required = ExecutableVersionValue("InternalName").section(' ', 0, 0);
    EXPECT_EQ(FetchServerVersion("QL QV SET LOCATIONS", ExecutableFileVersion()), required);
    // No fixture cleans up here, so the test itself frees the shared broker.
    SharedBroker()->Free();
}
