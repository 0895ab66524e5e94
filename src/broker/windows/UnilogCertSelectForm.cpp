/*
 * Shows the user's certificates and reports the chosen one as an index, not as a certificate. Rows
 * are added in the order of the list given to the constructor, so the index is valid only for that
 * same list. The dialog keeps no copy of it; Chosen reads the answer from the dialog's result and
 * the current row.
 */
#include "UnilogCertSelectForm.h"

#include "broker/UnilogCertificates.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Two certificates may share a name; issuer and expiry tell them apart.
QString DisplayText(const TUnilogIdentity& Identity) {
    const QSslCertificate& certificate = Identity.Certificate;
    // A single arg call fills all three places, so a percent sign in a name stays as it is. The
    // expiry is turned into local time first, so the day shown can differ from the one in UTC.
    return QStringLiteral("%1 (issued by %2, valid until %3)")
        .arg(Identity.FriendlyName(), certificate.issuerDisplayName(),
             certificate.expiryDate().toLocalTime().toString(QStringLiteral("yyyy-MM-dd")));
}

} // namespace

TUnilogCertSelectForm::TUnilogCertSelectForm(const QList<TUnilogIdentity>& Identities, QWidget* Parent)
    : QDialog(Parent), CertificateList(new QListWidget(this)) {
    setObjectName(QStringLiteral("UnilogCertSelectForm"));
    setWindowTitle(QStringLiteral("Halvo Logon - Certificate Selection"));
    auto* label = new QLabel(QStringLiteral("&Select a certificate for Halvo authentication"), this);
    label->setObjectName(QStringLiteral("LabelSelect"));
    label->setBuddy(CertificateList);
    CertificateList->setObjectName(QStringLiteral("CertificateList"));
    CertificateList->setAccessibleName(QStringLiteral("Certificates"));
    for (const TUnilogIdentity& identity : Identities)
        CertificateList->addItem(DisplayText(identity));
    // Preselects the last certificate. An empty list gives 0 - 1 = -1, which means no current row.
    CertificateList->setCurrentRow(static_cast<int>(Identities.size()) - 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ButtonOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ButtonCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double-click counts as OK.
    connect(CertificateList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(CertificateList);
    layout->addWidget(buttons);
    CertificateList->setFocus();
}

std::optional<qsizetype> TUnilogCertSelectForm::Chosen() const {
    // A row is normally current from the start, so the row alone cannot tell OK from Cancel; the
    // dialog's result does. The row test covers OK on an empty list.
    if (result() != QDialog::Accepted || CertificateList->currentRow() < 0)
        return std::nullopt;
    return CertificateList->currentRow();
}
