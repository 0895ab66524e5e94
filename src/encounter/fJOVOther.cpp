/*
 * Shows the encounter items of one kind in a modal list and hands back the line the user picks.
 * PickOtherJOVItem creates the dialog, has LoadItems fill it for the tag at the current
 * encounter's location, and runs it. OK and a double click both go through Choose, which stores
 * the selected line before it closes the dialog, so the line can be read while the form still
 * exists.
 */
#include "fJOVOther.h"

#include "fEncounterFrame.h"

#include "access/FormClassRegistry.h"
#include "common/FormScaling.h"
#include "controls/QLComboBox.h"
#include "controls/QLStrings.h"
#include "controls/uQV_Utils.h"
#include "data/JOVData.h"
#include "data/rJOV.h"
#include "platform/AlignLayout.h"

#include <QPushButton>

namespace {

const TFormClassRegistration JOVOtherClass(QStringLiteral("TfrmJOVOther"),
                                           QStringLiteral("(('Component = cboOther' 'Status = stsDefault'))"));

QString OtherCaption(int Tag) {
    switch (Tag) {
    case 20:
        return QStringLiteral("Other Immunizations");
    case 21:
        return QStringLiteral("Other Skin Tests");
    case 22:
        return QStringLiteral("Other Education Topics");
    case 24:
        return QStringLiteral("Other Examinations");
    default:
        return QStringLiteral("OtherItems");
    }
}

} // namespace

TfrmJOVOther::TfrmJOVOther(TComponent* AOwner, QWidget* Parent)
    : TfrmBase508Dialog(AOwner, Parent),
      cboOther(new TQLComboBox(pnlBaseCanvas)) {
    SetName(QStringLiteral("frmJOVOther"));
    setWindowTitle(QStringLiteral("OtherItems"));
    resize(400, 400);
    cboOther->setObjectName(QStringLiteral("cboOther"));
    cboOther->SetStyle(TQLComboStyle::qlcsSimple);
    cboOther->SetPieces(QStringLiteral("2"));
    cboOther->SetCaption(QStringLiteral("Other Items"));
    SetAlign(cboOther, TAlign::alClient);
    cboOther->OnChange = [this](QObject*) { cboOtherChange(); };
    cboOther->OnDblClick = [this](QObject*) { Choose(); };
    // Drops the connections from the OK click to this form, so that Choose decides when the dialog
    // closes. It has to come before the connect below, which it would otherwise remove too.
    disconnect(cmdOK, &QPushButton::clicked, this, nullptr);
    connect(cmdOK, &QPushButton::clicked, this, [this] { Choose(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { FCode.clear(); });
    cmdOK->setEnabled(false);
}

void TfrmJOVOther::LoadItems(int Tag, qint64 Location) {
    fOtherApp = Tag;
    setWindowTitle(OtherCaption(Tag));
    cboOther->SetCaption(windowTitle());
    TStringList items;
    LoadAllItemsOfKind(items, Location, Tag);
    cboOther->Items().Clear();
    cboOther->Items().AddStrings(items);
    // Called directly, so that OK matches the new list whether or not filling it raises OnChange.
    cboOtherChange();
}

void TfrmJOVOther::cboOtherChange() {
    cmdOK->setEnabled(cboOther->ItemIndex() >= 0);
}

void TfrmJOVOther::Choose() {
    const int index = cboOther->ItemIndex();
    // Without a selected line the dialog stays open and FCode is left as it was.
    if (index < 0)
        return;
    FCode = cboOther->Items().Get(index);
    SetModalResult(mrOk);
}

void PickOtherJOVItem(QString& Code, int Tag) {
    auto* dialog = CreateForm<TfrmJOVOther>(nullptr);
    // Frees the form when the function returns, after the chosen line has been copied into Code.
    const std::unique_ptr<TComponent, void (*)(TComponent*)> freed(dialog, [](TComponent* Form) { Form->Free(); });
    ScaleFormToFont(dialog);
    dialog->LoadItems(Tag, EncounterData().Location());
    dialog->cboOther->setFocus();
    Code = dialog->ShowModal() == mrOk ? dialog->Code() : QString();
}
