#pragma once

#include "common/TabulonDates.h"

#include <QString>

// Who must and who may cosign a note. "PEK REQUIRES COSIGNATURE" answers whether notes of a
// title, or like a note, need a cosignature when a given person writes them; a person whose own
// notes need none may cosign. The date goes along only when the server knows it (the
// cosignature patch, asked once per run).

bool DocumentNeedsCosigner(qint64 DocIEN, qint64 Author, TTBDateTime Date);
bool TitleNeedsCosigner(qint64 Title, qint64 Author, TTBDateTime Date);
// Asks by the title when there is one, else by the note.
bool IsAuthorizedCosigner(qint64 Title, qint64 DocIEN, qint64 Person, TTBDateTime Date);
// The user's default cosigner, from his note preferences (asked once per run).
void DefaultCosigner(qint64& IEN, QString& Name);
// Raises EConvertError when the server's answer is no whole number.
bool IsUserInactive(const QString& UserIEN);
