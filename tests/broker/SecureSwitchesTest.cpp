/*
 * Checks how the secure-connection switches are read from a command line and then applied to a
 * broker. Reading yields optionals, so a switch that was not given differs from one with a value,
 * and applying leaves the broker's field alone in that case.
 */
#include "broker/Calvane.h"
#include "broker/SecureSwitches.h"
#include "support/QtPrinters.h"
#include "support/TempSettings.h"

#include <gtest/gtest.h>

TEST(SecureSwitches, NamesInAnyCaseValuesAsTypedUpToTheFirstEmptyArgument) {
    // With PLINK before SSH the mode is securePlink. In the third row the empty argument ends the
    // reading, so only "first" counts. The last row shows that names must match whole, and that
    // SSHUSER without "=" gives no user.
    const struct {
        QStringList Args;
        std::optional<TSecure> Mode;
        std::optional<QString> Port, User, Password;
        bool Hide;
    } cases[] = {
        {{"S=halvo", "ssh", "sshuser=JDoe", "SshPort=9300"}, TSecure::secureAttachmate, "9300", "JDoe", {}, false},
        {{"PLINK", "SSH", "SSHPW=Se cret", "sshhide"}, TSecure::securePlink, {}, {}, "Se cret", true},
        {{"SSHUSER=first", "", "SSH", "SSHUSER=late"}, {}, {}, "first", {}, false},
        {{"SSHX", "XSSH", "SSHUSER"}, {}, {}, {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        const TSecureSwitches switches = ReadSecureSwitches(c.Args);
        EXPECT_EQ(switches.Mode, c.Mode);
        EXPECT_EQ(switches.Port, c.Port);
        EXPECT_EQ(switches.User, c.User);
        EXPECT_EQ(switches.Password, c.Password);
        EXPECT_EQ(switches.Hide, c.Hide);
    }
}

TEST(SecureSwitches, APasswordOnTheCommandLineIsWarnedAboutOnceAndSwitchesNotGivenStay) {
    TempSettings settings;
    QStringList warnings;
    // The handler holds a reference to the local list, so it is taken out again before the test
    // ends.
    SetBrokerMessageProc([&](const QString& Text, const QString& Caption) { warnings += Caption + ": " + Text; });
    TCalvane broker(nullptr);
    broker.SSHUser = "kept";
    ApplySecureSwitches(broker, {"PLINK", "SSHPW=s3cret"});
    ApplySecureSwitches(broker, {"PLINK", "SSHPW=s3cret"});
    SetBrokerMessageProc({});
    EXPECT_EQ(broker.UseSecureConnection(), TSecure::securePlink);
    EXPECT_EQ(broker.SSHpw, "s3cret");
    EXPECT_EQ(broker.SSHUser, "kept");
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith("Warning: The SSHPW= switch")) << warnings[0].toStdString();
    EXPECT_FALSE(warnings[0].contains("s3cret"));
}
