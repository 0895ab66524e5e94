#pragma once

#include <QString>

// The check between sign-on and the main window: may this user run Quorvel, and do the client
// and the server versions fit together.

// True when the user is authorised and the versions fit; False once the message that says why
// not has been shown. A version that is not four numbers (an empty reply too) raises
// EConvertError without a message: the start-up takes any exception for a refused start.
bool CheckUserAndVersions();
// Text goes to the call log as an entry titled Caption, then to the message box with Flags.
void ShowAndLogMessage(const QString& Text, const QString& Caption, int Flags);
