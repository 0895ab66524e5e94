/*
 * Holds one patient's combat-veteran details, filled by the constructor and read-only to callers
 * afterwards; a fresh reading needs a new object.
 */
#pragma once

#include "platform/Component.h"

#include <QString>

// A patient's combat-veteran status, read once when created.
class TCombatVet : public TObject {
public:
    explicit TCombatVet(const QString& DFN);

    const QString& ServiceBranch() const { return FServiceBranch; }
    const QString& Status() const { return FStatus; }
    const QString& ServiceSeparationDate() const { return FSeperationDate; }
    const QString& ExpirationDate() const { return FExpirationDate; }
    const QString& OEF_OIF() const { return FOIF_OEF; }
    // Check this first: without eligibility the texts above stay empty.
    bool IsEligible() const { return FIsEligible; }

private:
    QString FServiceBranch;
    QString FOIF_OEF;
    QString FExpirationDate;
    QString FStatus;
    QString FSeperationDate;
    QString FDFN;
    bool FIsEligible = false;
};
