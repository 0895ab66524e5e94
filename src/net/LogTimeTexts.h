#pragma once

#include <QDateTime>
#include <QString>

// The times of the call log, in the forms its readers know. The 12-hour forms end in "a" or "p";
// "z" is the milliseconds without leading zeros.

// "hh:nn:ss.z a/p": when a call's reply or error arrived.
QString RanAtText(const QTime& Time);
// "hh:nn:ss.z": how long a call took.
QString RunTimeText(qint64 Milliseconds);
// "hh:nn:ss.zzz a/p": the start column of a row that has no call time.
QString RowStartText(const QTime& Time);
// "yyyy/mm/dd hh:nn:ss.zzz": the moment of a flag.
QString FlagStampText(const QDateTime& Moment);
