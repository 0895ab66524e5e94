#pragma once

#include <QString>

// halvod's one line to its standard error. Client text reaches it (names, reasons), so control
// characters are shown as "?" and cannot forge lines of their own. Never give it parameters:
// sign-on codes travel in them.
void LogWarning(const QString& text);
