#pragma once

#include "platform/StringList.h"

#include <QString>

// The user's server parameters, and what the program asks the server about itself: the
// electronic signature code, the symbol table, installed patches and the server's version.

// The user's value of a server parameter.
QString FetchUserParameter(const QString& Name);
// A multi-valued parameter, one line per value ("instance^value").
void FetchUserParameterList(TStringList& Dest, const QString& Name);
// Code as the user typed it; it goes to the server enciphered.
bool ValidateSignatureCode(const QString& Code);
// Dest gets one line "name=value" per symbol.
void LoadServerSymbolTable(TStringList& Dest);
bool IsPatchInstalled(const QString& PatchId);
// The server's version for Option, as "a.b.c.d".
QString FetchServerVersion(const QString& Option, const QString& ClientVersion);
// Never fails: whatever goes wrong leaves Text empty.
void FetchIDTValidText(QString& Text);
