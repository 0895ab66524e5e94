#pragma once

#include <QString>

// The patient identifier as people type it and as lists show it.

// Nine or more characters become "ddd-dd-rest"; a shorter text stays as it is.
QString FormatSSN(const QString& Text);
// Nine or ten characters, the first nine digits.
bool LooksLikeSSN(const QString& Text);
// Exactly seven digits: a Tabulon date without a time.
bool LooksLikeTBDate(const QString& Text);

// The short look-up: four digits, or a letter and four digits (the last name's initial and the
// identifier's last four).
bool PatientIdShortValid(const QString& Id);
// The full identifier: nine digits or "ddd-dd-dddd", either with a "P" after it for a pseudo
// number.
bool PatientIdFullValid(const QString& Id);
