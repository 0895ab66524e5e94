#pragma once

#include <QDialog>
#include <QList>
#include <optional>

struct TUnilogIdentity;
class QListWidget;

// "Halvo Logon - Certificate Selection": the user's logon certificates by name, issuer and
// expiry; the last one is selected at the start.
class TUnilogCertSelectForm : public QDialog {
public:
    explicit TUnilogCertSelectForm(const QList<TUnilogIdentity>& Identities, QWidget* Parent = nullptr);

    // The index chosen; nothing when cancelled.
    std::optional<qsizetype> Chosen() const;

    QListWidget* CertificateList;
};
