/*
 * Supplies the debug view with its starting objects through a provider function, and wraps the
 * group's patient list, which is a plain container, in an inspectable object.
 */
#include "uQV_Diagnostics.h"

#include "common/Inspectable.h"
#include "data/oQV_PtData.h"
#include "data/uCore.h"
#include "net/QLNet.h"

namespace {

// The group's patients as one object of the view, each patient a field.
class TSelectedPatientsView : public IInspectable {
public:
    QString InspectedClassName() const override { return QStringLiteral("TPatientDataList"); }
    QList<TInspectedField> InspectedFields() const override {
        QList<TInspectedField> fields{InspectedValue(QStringLiteral("Name"), QStringLiteral("SelectedPatients")),
                                      InspectedValue(QStringLiteral("Count"), static_cast<qint64>(SelectedPatients.size()))};
        // With two patients the fields are Name, Count, "[0]" and "[1]".
        for (size_t i = 0; i < SelectedPatients.size(); ++i)
            fields += InspectedObject(QStringLiteral("[%1]").arg(i), SelectedPatients[i].get());
        return fields;
    }
};

} // namespace

void InstallWatchedObjects() {
    // The globals are read each time the provider runs, so an object replaced later is still
    // found.
    SetWatchedObjectsProvider([] {
        // Static because its address is returned and must outlive the call.
        static TSelectedPatientsView selectedPatients;
        return QList<const IInspectable*>{SharedBroker(), User.get(), Changes.get(), Encounter.get(), Patient,
                                          &selectedPatients};
    });
}
