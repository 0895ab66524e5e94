/*
 * Asks the installed presenter to set up the printer or, when there is none, shows Qt's dialog and
 * waits for the answer.
 */
#include "PrintDialog.h"

#include <QPrintDialog>
#include <QPrinter>
#include <utility>

namespace {

TPrintDialogPresenter& Presenter() {
    static TPrintDialogPresenter presenter;
    return presenter;
}

} // namespace

bool ExecutePrintDialog(QPrinter& Printer, QWidget* Parent) {
    if (Presenter())
        return Presenter()(Printer);
    QPrintDialog dialog(&Printer, Parent);
    return dialog.exec() == QDialog::Accepted;
}

TPrintDialogPresenter SetPrintDialogPresenter(TPrintDialogPresenter Presenter) {
    // The parameter hides the function of the same name, hence the leading ::.
    return std::exchange(::Presenter(), std::move(Presenter));
}
