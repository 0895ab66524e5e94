#pragma once

#include <QString>

// The address the "Connect To" window shows for a server name. A name made only of ".", digits,
// ":" and the capitals "A" to "F" already is an address and comes back unchanged; any other name
// is looked up while events go on, and gives its first address (IPv4 preferred), or one of the
// texts "No Name to Resolve!", "Call in Progress" (a lookup is already running), "Unknown!",
// "Abort!" (AbortHostLookup) and "Error in GetHostByName".
QString AddressOfHost(const QString& Name);

// Ends a running lookup with "Abort!"; nothing when none runs.
void AbortHostLookup();
