#pragma once

#include "common/Inspectable.h"
#include "rCoreObjects.h"
#include "uCombatVet.h"

#include "common/TabulonDates.h"
#include "platform/Component.h"

#include <QChar>
#include <QString>
#include <memory>

// One patient as the server reports him, loaded when his DFN is set.
class TPatient : public TObject, public IInspectable {
public:
    // What the debug view shows of it.
    QString InspectedClassName() const override;
    QList<TInspectedField> InspectedFields() const override;
    const QString& DFN() const { return FDFN; }
    // A new, non-empty DFN loads that patient; the same one again asks nothing.
    void SetDFN(const QString& Value);
    // Forgets everything, the date of death included, so a re-used patient never reports the
    // one before him.
    void Clear();

    const QString& ICN() const { return FInfo.ICN; }
    const QString& Name() const { return FInfo.Name; }
    // "ddd-dd-dddd" once it has nine characters or more.
    const QString& SSN() const { return FInfo.SSN; }
    // -1 when the server gave none.
    TTBDateTime DOB() const { return FInfo.DOB; }
    int Age() const { return FInfo.Age; }
    QChar Sex() const { return FInfo.Sex; }
    const QString& CWAD() const { return FInfo.CWAD; }
    bool Restricted() const { return FInfo.Restricted; }
    bool Inpatient() const { return !FInfo.Location.isEmpty(); }
    QString Status() const;
    // The ward's IEN, 0 for an outpatient.
    qint64 Location() const { return FInfo.LocationIEN; }
    const QString& WardService() const { return FInfo.WardService; }
    qint64 Specialty() const { return FInfo.SpecialtyIEN; }
    const QString& SpecialtySvc() const { return FInfo.SpecialtySvc; }
    TTBDateTime AdmitTime() const { return FInfo.AdmitTime; }
    bool ServiceConnected() const { return FInfo.ServiceConnected; }
    int SCPercent() const { return FInfo.SCPercent; }
    const QString& PrimaryTeam() const { return FInfo.PrimaryTeam; }
    const QString& PrimaryProvider() const { return FInfo.PrimaryProvider; }
    const QString& Attending() const { return FInfo.Attending; }
    const QString& Associate() const { return FInfo.Associate; }
    const QString& InProvider() const { return FInfo.InProvider; }
    const QString& MHTC() const { return FInfo.MHTC; }
    // Asked on the first read, -1 for a living patient.
    TTBDateTime DateDied();
    // Asked on the first use.
    const TCombatVet& CombatVet();

private:
    QString FDFN;
    TPtSelect FInfo = Cleared();
    TTBDateTime FDateDied = 0;
    bool FDateDiedLoaded = false;
    std::unique_ptr<TCombatVet> FCombatVet;

    static TPtSelect Cleared();
};
