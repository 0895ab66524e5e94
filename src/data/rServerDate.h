#pragma once

#include "common/TabulonDates.h"

#include <QString>

// The server's clock asked afresh on every call; the call layer's cached clock
// (net/ServerDates.h) is another thing, with other failures.

// 0 when the reply is no number.
TTBDateTime FetchServerNow();
// The whole day of the server's now.
TTBDateTime FetchServerToday();
// A date expression ("T-1", "NOW") as the server resolves it; raises EConvertError when the
// reply is no number.
TTBDateTime FetchServerDate(const QString& Text);
