/*
 * Loads a patient when his DFN is set and fetches the date of death and combat data only when
 * first read.
 */
#include "Patient.h"

#include "rPatientLookup.h"

TPtSelect TPatient::Cleared() {
    TPtSelect cleared;
    cleared.DOB = 0;
    cleared.AdmitTime = 0;
    return cleared;
}

void TPatient::SetDFN(const QString& Value) {
    if (Value.isEmpty() || Value == FDFN)
        return;
    // Clearing first and storing the DFN last means that a failed load leaves no DFN, so the same
    // patient can be tried again.
    Clear();
    SelectPatient(Value, FInfo);
    FDFN = Value;
}

void TPatient::Clear() {
    FDFN.clear();
    FInfo = Cleared();
    FDateDied = 0;
    FDateDiedLoaded = false;
    FCombatVet.reset();
}

QString TPatient::Status() const {
    return Inpatient() ? QStringLiteral(" (INPATIENT)") : QStringLiteral(" (OUTPATIENT)");
}

TTBDateTime TPatient::DateDied() {
    if (!FDateDiedLoaded) {
        FDateDied = FetchDateOfDeath(FDFN);
        FDateDiedLoaded = true;
    }
    return FDateDied;
}

const TCombatVet& TPatient::CombatVet() {
    if (!FCombatVet)
        FCombatVet = std::make_unique<TCombatVet>(FDFN);
    return *FCombatVet;
}
