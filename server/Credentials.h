#pragma once

#include <QByteArray>
#include <QString>

// How sign-on codes are kept. Neither code is ever stored as it was typed.
//
// Access codes identify the user, so they must be found again: a keyed hash (HMAC-SHA256) under a
// random key kept with the database. Verify codes are only ever checked: salted PBKDF2, stored as
// "pbkdf2-sha256$<iterations>$<salt>$<hash>" (base64), so the cost can rise without a migration.

QByteArray NewSecretKey();
QByteArray AccessCodeDigest(const QByteArray& key, const QString& accessCode);
QString HashVerifyCode(const QString& verifyCode);
bool VerifyCodeMatches(const QString& stored, const QString& verifyCode);
