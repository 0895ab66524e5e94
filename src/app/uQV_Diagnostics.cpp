#include "uQV_Diagnostics.h"

#include "common/MessageBox.h"

namespace {

void SayNotAvailable(const QString& What) {
    ShowMessageBox(What + QStringLiteral(" is not available in this version of Quorvel."), QStringLiteral("Information"),
                   MB_ICONINFORMATION);
}

} // namespace

void ReportBrokerError(const QString& Message) {
    SayNotAvailable(QStringLiteral("The debug report"));
}

void ShowDebugView() {
    SayNotAvailable(QStringLiteral("The debug view"));
}
