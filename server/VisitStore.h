#pragma once

#include "VisitSaveList.h"

#include <QString>
#include <QStringList>
#include <optional>

class HalvoStore;

// The visit of a patient and its encounter data: providers, answers and coded items.
struct StoredVisit {
    qint64 Ien = 0;
    qint64 Dfn = 0;
    qint64 Location = 0;
    QString Date; // as first saved
    QString Category;
    bool Inpatient = false;
    qint64 Parent = 0;
    QString OutsideLocation;
};

// A visit is one patient's at one location, date (compared as a number) and service category:
// an inpatient's and an outpatient's visit at the same place and time stay two visits. Failures
// throw Exception.
class VisitStore {
public:
    explicit VisitStore(HalvoStore& store) : FStore(store) {}

    std::optional<StoredVisit> Find(qint64 dfn, qint64 location, const QString& date, const QString& category) const;
    // Of any category.
    bool HasVisit(qint64 dfn, qint64 location, const QString& date) const;
    std::optional<StoredVisit> FindByIen(qint64 ien) const;
    // Stores the list into its visit, made when there is none; the caller has checked the list
    // and holds the transaction. A diagnosis marked for the problem list becomes an active
    // problem of the patient, once. Returns the visit's number.
    qint64 Save(const VisitSaveList& list);
    // The encounter lines of the visit, as "QLWJOV JOV4NOTE" answers.
    QStringList EncounterLines(const StoredVisit& visit) const;
    void Delete(qint64 ien);

private:
    void SaveProvider(qint64 visit, const SavedProvider& provider);
    void DeleteItem(qint64 visit, const SavedItem& item);
    void AddOrReplaceItem(qint64 visit, const SavedItem& item);
    void AddProblem(qint64 dfn, const SavedItem& item);

    HalvoStore& FStore;
};
