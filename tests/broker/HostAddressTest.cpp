/*
 * Checks that text which already reads as an address is returned unchanged, even "BEEF", while
 * other names are looked up and an empty one gives a fixed message.
 */
#include "broker/HostAddress.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(HostAddress, AddressTextIsShownAsItIsAndNamesAreLookedUp) {
    const struct {
        QString Name, Shown;
    } cases[] = {
        {"10.0.0.17", "10.0.0.17"},
        {"BEEF", "BEEF"},
        {"FE80::1", "FE80::1"},
        {"", "No Name to Resolve!"},
        {"localhost", "127.0.0.1"}, // lower-case letters are never taken for an address
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddressOfHost(c.Name), c.Shown) << c.Name.toStdString();
}
