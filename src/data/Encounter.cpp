/*
 * Holds the visit's values and the display names that belong to them. The setters ignore a value
 * that is already there and otherwise raise FChanged; LocationName and ProviderName reload both
 * names through UpdateText while that flag is up. Without a patient the flag stays up, so a later
 * call tries again.
 */
#include "Encounter.h"

#include "Patient.h"
#include "rCoreObjects.h"
#include "rEntryNames.h"
#include "rServerDate.h"
#include "uCore.h"

#include "net/RPCMarshalling.h"

TEncounter::TEncounter() : FNotifier(TQLNotifier::Create(this)) {
    ICD10Date = FetchICD10Date();
}

void TEncounter::Clear() {
    FChanged = false;
    FDateTime = 0;
    FLocationName.clear();
    FProviderName.clear();
    FProvider = 0;
    FStandAlone = false;
    FVisitCategory = QChar();
    // The location goes last and through its setter, so subscribers are told when the other fields
    // are already empty. If one was set, this raises FChanged again.
    SetLocation(0);
}

void TEncounter::SetDateTime(TTBDateTime Value) {
    if (Value == FDateTime)
        return;
    FDateTime = Value;
    FChanged = true;
}

void TEncounter::SetLocation(qint64 Value) {
    if (Value == FLocation)
        return;
    FLocation = Value;
    FChanged = true;
    // The new value and the flag are in place before this, so a subscriber that asks for
    // LocationName gets a fresh one.
    FNotifier->Notify(this);
}

void TEncounter::SetProvider(qint64 Value) {
    if (Value == FProvider)
        return;
    FProvider = Value;
    FChanged = true;
    FProviderName = SafeEntryDisplayName(QString::number(Value), QStringLiteral("200"));
}

QChar TEncounter::VisitCategory() const {
    // The default is given only on reading. The stored value stays null, so setting 'A' after
    // Clear still counts as a change.
    return FVisitCategory.isNull() ? QChar(u'A') : FVisitCategory;
}

void TEncounter::SetVisitCategory(QChar Value) {
    if (Value == FVisitCategory)
        return;
    FVisitCategory = Value;
    FChanged = true;
}

void TEncounter::SetStandAlone(bool Value) {
    if (Value == FStandAlone)
        return;
    FStandAlone = Value;
    FChanged = true;
}

// The texts stay as they are, and stale, until there is a patient to ask about.
void TEncounter::UpdateText() {
    if (!Patient)
        return;
    TEncounterText text;
    LoadEncounterText(Patient->DFN(), FLocation, FProvider, text);
    FLocationName = text.LocationName;
    FProviderName = text.ProviderName;
    FChanged = false;
}

const QString& TEncounter::LocationName() {
    if (FChanged)
        UpdateText();
    return FLocationName;
}

const QString& TEncounter::ProviderName() {
    if (FChanged)
        UpdateText();
    return FProviderName;
}

QString TEncounter::VisitStr() const {
    // Location 64 at 3240115.143 with no category set gives "64;3240115.143;A".
    return QString::number(FLocation) + u';' + FloatParamText(FDateTime) + u';' + VisitCategory();
}

bool TEncounter::NeedVisit() const {
    return !(FDateTime > 0 && FLocation != 0);
}

QString TEncounter::GetICDVersion() const {
    const QChar category = VisitCategory();
    const bool useNow = FDateTime <= 0 || category == u'E' || category == u'H';
    const TTBDateTime reference = useNow ? FetchServerNow() : FDateTime;
    if (ICD10Date == 0)
        return {};
    // A visit on the changeover date itself already counts as ICD-10.
    return reference >= ICD10Date ? QStringLiteral("10D^ICD-10-CM") : QStringLiteral("ICD^ICD-9-CM");
}
