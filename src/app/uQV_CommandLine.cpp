/*
 * Keeps the program's start-up words and looks up switches among them.
 */
#include "uQV_CommandLine.h"

#include <QCoreApplication>
#include <optional>

namespace {

std::optional<QStringList> gArguments;

} // namespace

const QStringList& ProgramArguments() {
    if (!gArguments)
        gArguments = QCoreApplication::arguments().mid(1);
    return *gArguments;
}

void SetProgramArguments(const QStringList& Arguments) {
    gArguments = Arguments;
}

bool FindCmdLineSwitch(const QString& Name) {
    // Each word is copied because one leading mark is cut off: "-debug" matches "DEBUG", but
    // "--debug" becomes "-debug" and does not.
    for (QString word : ProgramArguments()) {
        if (word.startsWith(QLatin1Char('/')) || word.startsWith(QLatin1Char('-')))
            word.remove(0, 1);
        if (word.compare(Name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
