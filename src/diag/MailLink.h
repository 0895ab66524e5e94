#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// The error report as a mail message: one well-formed mailto link. Recipients come from a
// server parameter, so only plain addresses go in (anything else could add header fields);
// subject and body are encoded query values.

bool IsPlainMailAddress(const QString& Address);

// The body is Body, then, when the log file's text differs from it (line breaks and letter case
// aside), the "Session Errors" block and that text.
QUrl ErrorMailLink(const QStringList& Recipients, const QString& Subject, const QString& Body,
                   const QString& LogFileText);

// Opens a mailto link with the desktop's mail program; false when it cannot. Tests put in their
// own; an empty one restores the default.
using TMailOpener = std::function<bool(const QUrl& Link)>;
TMailOpener SetMailOpener(TMailOpener Opener);
bool OpenMailLink(const QUrl& Link);
