#include "uQV_Diagnostics.h"

#include "common/MessageBox.h"

void ShowDebugView() {
    ShowMessageBox(QStringLiteral("The debug view is not available in this version of Quorvel."),
                   QStringLiteral("Information"), MB_ICONINFORMATION);
}
