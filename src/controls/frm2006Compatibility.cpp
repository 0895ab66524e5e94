/*
 * Gives a dialog its accessibility manager at construction and its spoken texts later. A derived
 * class creates its controls under their object names first and calls ApplyAccessTexts after that,
 * because the lookup by name finds only children that exist by then. ShowModal comes last.
 */
#include "frm2006Compatibility.h"

#include "access/KW508AccessibilityManagerBase.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

// The manager is made while the dialog is being built, and describes it once it is whole.
Tfrm2006Compatibility::Tfrm2006Compatibility(QWidget* Parent)
    : QDialog(Parent), TComponent(nullptr), amgrMain((BeginLoading(), CreateAccessibilityManager(this))) {
    amgrMain->SetName(QStringLiteral("amgrMain"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void Tfrm2006Compatibility::ApplyAccessTexts(const TAccessibleTexts& Texts) {
    SetName(objectName());
    amgrMain->Loaded();
    TComponent::Loaded();
    ApplyAccessibleTexts(this, Texts);
    // A name that no widget below this dialog carries is passed over.
    for (const auto& [name, text] : Texts)
        if (auto* control = findChild<QWidget*>(name))
            amgrMain->SetAccessText(control, text);
}

TModalResult Tfrm2006Compatibility::ShowModal() {
    adjustSize();
    // adjustSize has settled the size by now, so subtracting the middle of rect() puts the
    // dialog's middle on the screen's.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}
