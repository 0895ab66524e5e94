#pragma once

#include <QByteArray>
#include <QString>

// How sign-on codes are kept. Neither code is ever stored as it was typed.
//
// Access codes identify the user, so they must be found again: a keyed hash (HMAC-SHA256) under a
// random key kept with the database. Verify codes are only ever checked: salted PBKDF2, stored as
// "pbkdf2-sha256$<iterations>$<salt>$<hash>" (base64), so the cost can rise without a migration.

// Takes as long for a near miss as for a wild one: how much of a secret was right must not show
// in the time of the answer.
bool SameBytes(const QByteArray& a, const QByteArray& b);

QByteArray NewSecretKey();
QByteArray AccessCodeDigest(const QByteArray& key, const QString& accessCode);
// Each hash costs about 0.3 s at the default count. Only test data may ask for fewer (its seed
// says so), and the count is stored with the hash, so a lower one never spreads to other codes.
inline constexpr int kVerifyCodeIterations = 100000;
QString HashVerifyCode(const QString& verifyCode, int iterations = kVerifyCodeIterations);
bool VerifyCodeMatches(const QString& stored, const QString& verifyCode);

// One-time sign-on handles: random, 128 bits, in text that can never be mistaken for enciphered
// codes ("~" lies outside the cipher's row marks). Only their digest is stored.
QString NewSignonHandle();
QByteArray SignonHandleDigest(const QString& handle);
