#pragma once

#include <functional>

class QPrinter;
class QWidget;

// The platform's print dialog: it sets up Printer and tells whether the user confirmed it.
// The default shows the desktop's dialog modally over Parent; tests put in one that answers
// with a printer of their own choosing (a PDF file), or cancels.
bool ExecutePrintDialog(QPrinter& Printer, QWidget* Parent);

using TPrintDialogPresenter = std::function<bool(QPrinter& Printer)>;
// Returns the presenter it replaces; an empty one restores the desktop's dialog.
TPrintDialogPresenter SetPrintDialogPresenter(TPrintDialogPresenter Presenter);
