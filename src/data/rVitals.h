#pragma once

#include "platform/StringList.h"

#include <QString>
#include <QStringList>

// The vitals package's calls: the last measurements, the range check of one value and the
// store of an upload list (encounter/uVitals.h builds it).

// The patient's latest measurement of each type: id^reply code^value^date lines.
void LoadLastVitals(TStringList& Dest, const QString& DFN);
// Upload code, value and unit as typed; True when the server accepts the value.
bool VitalRateCheck(const QString& Code, const QString& Value, const QString& Unit);
// ErrorText is empty once the server stored the list. A refusal gives its lines as text, each
// naming the refused entry; a failed call, or a refusal that names nothing, "Error executing
// RPC <QLQQVI2 VITALS VAL & STORE>". A server error reaches the caller, as of every call.
void StoreVitals(const TStringList& Upload, QString& ErrorText);
// The error text of the store's reply lines to Upload; "" for success (no lines, or "0" alone).
QString VitalsStoreErrorText(const QStringList& Reply, const TStringList& Upload);
