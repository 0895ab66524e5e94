/*
 * Checks the command lines built for the ssh and the plink tunnel, which users and servers are
 * refused, and how the local port is chosen. The arguments are compared as lists, so their order
 * and the borders between them count as well as their text.
 */
#include "broker/BrokerError.h"
#include "broker/TunnelCommand.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(TunnelCommand, SshForwardsTheLoopbackToTheServersListenerAndEndsItsOptionsBeforeTheDestination) {
    const TTunnelCommand command = TunnelCommand(TSecure::secureAttachmate, {"jdoe", "halvo.example", 9200, 9300});
    EXPECT_EQ(command.Program, "ssh");
    // ExitOnForwardFailure makes ssh end when it cannot open the local port, rather than stay up
    // without a forward. The two Control options keep it from sharing another ssh connection.
    EXPECT_EQ(command.Arguments,
              (QStringList{"-N", "-L", "127.0.0.1:9300:halvo.example:9200", "-o", "ExitOnForwardFailure=yes", "-o",
                           "ControlMaster=no", "-o", "ControlPath=none", "--", "jdoe@halvo.example"}));
}

TEST(TunnelCommand, PlinkReadsThePasswordFromItsFileAndNeverPrompts) {
    const TTunnelCommand command =
        TunnelCommand(TSecure::securePlink, {"jdoe", "10.0.0.5", 9200, 9200}, "/tmp/private-file");
    EXPECT_EQ(command.Program, "plink");
    // The command line names the password's file, not the password, which a process listing would
    // show.
    EXPECT_EQ(command.Arguments, (QStringList{"-ssh", "-batch", "-noshare", "-N", "-L", "127.0.0.1:9200:10.0.0.5:9200",
                                              "-pwfile", "/tmp/private-file", "jdoe@10.0.0.5"}));
}

TEST(TunnelCommand, AnIPv6ServerIsBracketedInTheForward) {
    for (const TSecure mode : {TSecure::secureAttachmate, TSecure::securePlink}) {
        // Colons separate the parts of the forward, so an address with colons of its own needs
        // brackets there. The destination after "@" has no such parts and stays bare.
        const QStringList args = TunnelCommand(mode, {"jdoe", "fe80::1", 9200, 9300}, "/tmp/f").Arguments;
        EXPECT_TRUE(args.contains("127.0.0.1:9300:[fe80::1]:9200")) << args.join(' ').toStdString();
        EXPECT_EQ(args.last(), "jdoe@fe80::1");
    }
}

TEST(TunnelCommand, UsersAndServersThatCouldReadAsOptionsOrSplitAreRefused) {
    const struct {
        QString User, Server;
        bool Valid;
    } cases[] = {
        {"jdoe", "halvo.example", true},
        {"j.doe_2", "10.0.0.5", true},
        {"jdoe", "::1", true},
        {"-oProxyCommand=touch /tmp/x", "halvo.example", false},
        {"j doe", "halvo.example", false},
        {"jdoe\x01", "halvo.example", false},
        {"", "halvo.example", false},
        {"jdoe", "-oProxyCommand=x", false},
        {"jdoe", "halvo example", false},
        {"jdoe", "halvo;reboot", false},
        {"jdoe", "-halvo.example", false},
        {"jdoe", "", false},
    };
    // Both modes must give the same verdict on a pair, so the refusal does not rest on the "--"
    // that ssh's arguments contain. A leading hyphen, a space, a control character, a semicolon or
    // an empty name is enough.
    for (const auto& c : cases) {
        SCOPED_TRACE((c.User + " @ " + c.Server).toStdString());
        for (const TSecure mode : {TSecure::secureAttachmate, TSecure::securePlink}) {
            if (c.Valid)
                EXPECT_NO_THROW(TunnelCommand(mode, {c.User, c.Server, 9200, 9300}, "/tmp/f"));
            else
                EXPECT_THROW(TunnelCommand(mode, {c.User, c.Server, 9200, 9300}, "/tmp/f"), EBrokerError);
        }
    }
}

TEST(TunnelCommand, TheLocalPortIsSSHportOrElseTheListenerPort) {
    EXPECT_EQ(TunnelLocalPort("", 9200), 9200);
    EXPECT_EQ(TunnelLocalPort("9300", 9200), 9300);
    // Text that is no number, zero, a negative number and a number above 65535 are errors; they do
    // not fall back to the listener port as empty text does.
    for (const QString bad : {"abc", "0", "70000", "-1"})
        EXPECT_THROW(TunnelLocalPort(bad, 9200), EBrokerError) << bad.toStdString();
}
