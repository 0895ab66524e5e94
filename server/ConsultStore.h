#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class HalvoStore;

struct Consult {
    qint64 Ien = 0;
    qint64 Dfn = 0;
    QString RequestedAt; // Tabulon date and time
    QString Service;
    QString Procedure;
    QString Status; // ACTIVE, PENDING, SCHEDULED, COMPLETE, DISCONTINUED ...
    QStringList Detail;

    // Waiting for a note that resolves it.
    bool IsUnresolved() const;
};

// Consult requests of patients. Failures throw Exception.
class ConsultStore {
public:
    explicit ConsultStore(HalvoStore& store) : FStore(store) {}

    void AddConsult(const Consult& consult);
    std::optional<Consult> Find(qint64 ien) const;
    // Newest first.
    QList<Consult> OfPatient(qint64 dfn) const;

private:
    HalvoStore& FStore;
};
