/*
 * Turns a caught exception into a text report and a short subject tag. FactsOf copies what is
 * needed out of the exception, CurrentReportContext describes the running program, and
 * BuildErrorReport joins the two with the symbolic trace. As both inputs are plain copies, the
 * report can be built on another thread after the exception has been handled.
 */
#include "ErrorReport.h"

#include "ErrorTrace.h"
#include "ExceptionHook.h"
#include "MapParser.h"

#include "broker/BrokerError.h"
#include "common/TabulonDates.h"
#include "platform/Application.h"
#include "platform/VersionResource.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cxxabi.h>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace {

const QString kBlanks15 = QString(15, QLatin1Char(' '));

QString Label(const QString& Name) {
    return Name.leftJustified(10) + QStringLiteral(": ");
}

// The demangler allocates its result with malloc, so it is released with free. If it fails, the
// raw name from the type information is used.
QString Demangled(const std::type_info& Type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(Type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? QString::fromUtf8(name.get()) : QString::fromUtf8(Type.name());
}

// The program's exception classes and the units that declare them.
QString DeclaringUnit(const std::type_info& Type, const QString& ClassName) {
    static const std::unordered_map<std::type_index, QString> units = {
        {typeid(Exception), QStringLiteral("Exception")},
        {typeid(EConvertError), QStringLiteral("Exception")},
        {typeid(ETBDateTimeError), QStringLiteral("TabulonDates")},
        {typeid(EBrokerError), QStringLiteral("BrokerError")},
    };
    // The lookup is by exact type: a class derived from a listed one is not found and falls
    // through to the rules on its name.
    if (const auto found = units.find(Type); found != units.end())
        return found->second;
    if (ClassName.startsWith(QLatin1String("std::")) || ClassName.startsWith(QLatin1String("__gnu_cxx::")))
        return QStringLiteral("std");
    // "Outer::Inner::EFoo" gives "Outer::Inner"; a name without a scope, such as "int", gives
    // "NA".
    const int scope = ClassName.lastIndexOf(QLatin1String("::"));
    return scope > 0 ? ClassName.left(scope) : QStringLiteral("NA");
}

} // namespace

TExceptionFacts FactsOf(std::exception_ptr E) {
    TExceptionFacts facts;
    facts.Message = ExceptionMessage(E);
    facts.Text = facts.Message;
    facts.Stack = ExceptionStackOf(E);
    try {
        // Rethrowing is the way to get at the object behind the pointer, so E must not be null.
        // Inside the handler typeid and dynamic_cast then see the thrown class, not just
        // std::exception.
        std::rethrow_exception(E);
    } catch (const std::exception& e) {
        facts.ClassName = Demangled(typeid(e));
        facts.UnitName = DeclaringUnit(typeid(e), facts.ClassName);
        facts.Text = QString::fromUtf8(e.what());
        facts.BrokerError = dynamic_cast<const EBrokerError*>(&e) != nullptr;
    } catch (...) {
        // For a thrown value that is no std::exception the runtime is asked for its type, which
        // works only while it is being handled. Text keeps the value of Message, so the report
        // gets no separate text line.
        const std::type_info* type = abi::__cxa_current_exception_type();
        facts.ClassName = type ? Demangled(*type) : QStringLiteral("unknown");
        facts.UnitName = type ? DeclaringUnit(*type, facts.ClassName) : QStringLiteral("NA");
    }
    return facts;
}

TReportContext CurrentReportContext() {
    const QString path = QCoreApplication::applicationFilePath();
    // The time is taken in this call, so it is not delayed by the later work on the report.
    return {QFileInfo(path).fileName(), ExecutableFileVersion(), 0, QDateTime::currentDateTime(),
            TMapParser::DefaultFileName(), path};
}

QStringList BuildErrorReport(const TExceptionFacts& E, const TReportContext& Context) {
    QStringList lines;
    lines += kBlanks15 + QStringLiteral("Application Information");
    lines += Label(QStringLiteral("Name")) + Context.ExeName;
    // The version is compiled in; a missing one is named as such rather than losing the report.
    lines += Label(QStringLiteral("Version")) + (Context.Version.isEmpty() ? QStringLiteral("unknown") : Context.Version);
    // Padded to eight digits: 0x1A2B is written as 00001A2B.
    lines += Label(QStringLiteral("CRC")) + QStringLiteral("%1").arg(Context.Crc, 8, 16, QLatin1Char('0')).toUpper();
    lines += QString();
    lines += kBlanks15 + QStringLiteral("Error Information");
    lines += Label(QStringLiteral("Date/Time")) + Context.Now.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    lines += Label(QStringLiteral("Unit")) + E.UnitName;
    lines += Label(QStringLiteral("Class")) + E.ClassName;
    lines += Label(QStringLiteral("Message")) + E.Message;
    if (E.Text != E.Message)
        lines += Label(QStringLiteral("Text")) + E.Text;
    lines += QString();
    lines += kBlanks15 + QStringLiteral("Error Trace");
    // Without a recorded stack the heading stands with nothing below it, and the map is not read.
    if (E.Stack) {
        const TMapParser map(Context.MapFile);
        lines += TraceLines(*E.Stack, &map);
    }
    return lines;
}

QString ErrorSubjectTag(const TExceptionFacts& E) {
    QString tag = E.UnitName + QLatin1Char('.') + E.ClassName;
    if (!E.BrokerError) {
        if (E.Stack && !E.Stack->empty())
            tag += AddressTag(E.Stack->front());
        return tag;
    }
    const QString marker = QStringLiteral("M  ERROR=");
    if (const int at = E.Message.indexOf(marker); at >= 0) {
        const int start = at + marker.size();
        // The server's text ends at the carriage return, or at the end of the message when there
        // is none. In "M  ERROR=ABC" followed by a return, start is 9 and end is 12, which gives
        // "[{ABC}]". Without the marker the tag stays at unit and class.
        const int end = E.Message.indexOf(QLatin1Char('\r'), start);
        tag += QStringLiteral("[{") + E.Message.mid(start, end < 0 ? -1 : end - start) + QStringLiteral("}]");
    }
    return tag;
}
