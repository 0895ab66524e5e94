/*
 * Asks the user to justify deleting a document when the server demands it. AskDeleteReason is the
 * way in: it checks with JustifyDeleteRequired first and builds the modal dialog only if a reason
 * is needed. The radio buttons hold the choice, which Reason turns into a code both for the check
 * on OK and for the caller after closing.
 */
#include "frmNoteDelReason.h"

#include "access/FormClassRegistry.h"
#include "common/FormScaling.h"
#include "common/MessageBox.h"
#include "controls/GuardedHandler.h"
#include "data/rPEK.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const TFormClassRegistration NoteDelReasonClass(QStringLiteral("TfrmNoteDelReason"), QString());

QRadioButton* NewRadio(const char* Name, const QString& Caption) {
    auto* radio = new QRadioButton(Caption);
    radio->setObjectName(QString::fromLatin1(Name));
    return radio;
}

} // namespace

TfrmNoteDelReason::TfrmNoteDelReason(TComponent* AOwner, QWidget* Parent)
    : TfrmBase508Dialog(AOwner, Parent),
      radPrivacy(NewRadio("radPrivacy", QStringLiteral("&Privacy Act"))),
      radAdmin(NewRadio("radAdmin", QStringLiteral("&Administrative Action"))) {
    SetName(QStringLiteral("frmNoteDelReason"));
    setWindowTitle(QStringLiteral("Reason for Deletion"));
    auto* text = new QLabel(QStringLiteral("Select the reason for deletion of this document."));
    text->setObjectName(QStringLiteral("lblReason"));
    text->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(pnlBaseCanvas);
    layout->addWidget(text);
    layout->addWidget(radPrivacy);
    layout->addWidget(radAdmin);
    layout->addStretch();
    // Click connections already made from cmdOK to this dialog are dropped first, so that OKClick
    // alone decides whether the dialog may close; otherwise an earlier handler could close it with
    // no reason chosen.
    disconnect(cmdOK, &QPushButton::clicked, this, nullptr);
    connect(cmdOK, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { OKClick(); }); });
    resize(320, 170);
}

void TfrmNoteDelReason::OKClick() {
    if (Reason().isEmpty()) {
        ShowMessageBox(QStringLiteral("A reason must be selected, otherwise press cancel."),
                       QStringLiteral("Reason Required"), MB_OK);
        return;
    }
    SetModalResult(mrOk);
}

QString TfrmNoteDelReason::Reason() const {
    if (radPrivacy->isChecked())
        return QStringLiteral("P");
    if (radAdmin->isChecked())
        return QStringLiteral("A");
    return QString();
}

void AskDeleteReason(qint64 DocIEN, QString& Reason) {
    Reason.clear();
    if (!JustifyDeleteRequired(DocIEN))
        return;
    // Set before the dialog exists, so every way out other than mrOk leaves the caller with
    // CANCEL.
    Reason = QStringLiteral("CANCEL");
    TfrmNoteDelReason* dialog = CreateForm<TfrmNoteDelReason>(nullptr);
    ScaleFormToFont(dialog);
    RunGuarded(dialog, [&] {
        if (dialog->ShowModal() == mrOk)
            Reason = dialog->Reason();
    });
    dialog->Free();
}
