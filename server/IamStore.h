#pragma once

#include <QString>
#include <optional>

class HalvoStore;

// Which user each identity of the token service belongs to, the assertions already presented,
// and the bind constant the client sends with a bind.
class IamStore {
public:
    explicit IamStore(HalvoStore& store) : FStore(store) {}

    struct Binding {
        qint64 Duz = 0;
        QString Upn;
    };
    std::optional<Binding> FindBinding(const QString& secid) const;
    void Bind(const QString& secid, qint64 duz, const QString& upn);

    // False when the assertion was presented before; otherwise it is recorded as used until it
    // expires.
    bool TakeAssertion(const QString& id, qint64 expiresAt, qint64 now);

    // Empty when none is configured: every bind is then refused.
    QString BindConstant() const;
    void SetBindConstant(const QString& constant);

private:
    HalvoStore& FStore;
};
