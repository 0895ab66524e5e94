#include "frm2006Compatibility.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

Tfrm2006Compatibility::Tfrm2006Compatibility(QWidget* Parent) : QDialog(Parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

TModalResult Tfrm2006Compatibility::ShowModal() {
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}
