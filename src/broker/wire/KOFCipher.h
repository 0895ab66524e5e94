#pragma once

#include <QString>
#include <QStringList>

// The sign-on code cipher: a character substitution keyed by two rows of a table the client
// shares with the server. It hides codes from a casual look at the wire; it protects nothing, so
// nothing it covers may ever be logged.

// The 20 rows, compiled in from CipherRows.txt (one row a line) by client and stand-in alike.
const QStringList& CipherRows();

QString Encrypt(const QString& Text);
QString Decrypt(const QString& Text);
QString Translate(const QString& Text, const QString& FromChars, const QString& ToChars);

// Pieces FirstNum..LastNum (LastNum 0 means FirstNum) of Text split at Delim, which may be longer
// than one character. Unlike the piece helpers, an empty last piece drops its delimiter.
QString BrokerPiece(const QString& Text, const QString& Delim, int FirstNum, int LastNum = 0);

// The delimiter the sign-on settings and the division choice split with.
inline const QString KOFDelim = QStringLiteral("^");
