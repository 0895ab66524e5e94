#pragma once

#include "ExceptionStacks.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>

// What a report needs of an exception, copied on the thread that caught it: the exception
// object itself lives only as long as its handling.
struct TExceptionFacts {
    QString UnitName;  // the unit that declares the exception's class, "std" for the library's
    QString ClassName;
    QString Message;
    QString Text;      // its full text
    bool BrokerError = false;
    TExceptionStackPtr Stack;
};
TExceptionFacts FactsOf(std::exception_ptr E);

// The program as the report names it.
struct TReportContext {
    QString ExeName;
    QString Version;   // "a.b.c.d"
    uint32_t Crc = 0;
    QDateTime Now;
    QString MapFile;
    QString ExePath;
};
// The running program's, its CRC left for the report's thread to compute from ExePath.
TReportContext CurrentReportContext();

// The report's lines: application, error, and the symbolic trace read from the map.
QStringList BuildErrorReport(const TExceptionFacts& E, const TReportContext& Context);

// "unit.class" with "[%p]" of the throw point, or for a broker error the server's "M  ERROR="
// text as "[{...}]".
QString ErrorSubjectTag(const TExceptionFacts& E);
