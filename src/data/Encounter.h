#pragma once

#include "common/Inspectable.h"
#include "common/QLNotifier.h"
#include "common/TabulonDates.h"
#include "platform/Component.h"

#include <QChar>
#include <QString>

// The current encounter: where, when, what kind of visit and with which provider. Its display
// names are read from the server on demand, for the current patient.
class TEncounter : public TObject, public IInspectable {
public:
    // Loads the ICD-10 implementation date (uCore.h ICD10Date).
    TEncounter();
    // What the debug view shows of it.
    QString InspectedClassName() const override;
    QList<TInspectedField> InspectedFields() const override;

    void Clear();

    TTBDateTime DateTime() const { return FDateTime; }
    void SetDateTime(TTBDateTime Value);
    qint64 Location() const { return FLocation; }
    // Tells the notifier's subscribers when it changes.
    void SetLocation(qint64 Value);
    qint64 Provider() const { return FProvider; }
    void SetProvider(qint64 Value);
    // 'A' while none is set.
    QChar VisitCategory() const;
    void SetVisitCategory(QChar Value);
    bool StandAlone() const { return FStandAlone; }
    void SetStandAlone(bool Value);

    const QString& LocationName();
    // The visit dialog names the location itself.
    void SetLocationName(const QString& Value) { FLocationName = Value; }
    const QString& ProviderName();
    // "location;date;category", the date as a plain decimal number ("0;0;A" when empty).
    QString VisitStr() const;
    // A visit needs a date and a location.
    bool NeedVisit() const;
    // "10D^ICD-10-CM" or "ICD^ICD-9-CM" for the visit's date (the server's now for a historical
    // or hospital visit, or one without a date); "" while the ICD-10 date is unknown.
    QString GetICDVersion() const;

    const IQLNotifier& Notifier() const { return FNotifier; }

private:
    void UpdateText();

    bool FChanged = false;
    TTBDateTime FDateTime = 0;
    qint64 FLocation = 0;
    QString FLocationName;
    qint64 FProvider = 0;
    QString FProviderName;
    QChar FVisitCategory;
    bool FStandAlone = false;
    IQLNotifier FNotifier;
};
