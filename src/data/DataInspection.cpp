// What the debug view shows of the session objects: the user, the encounter, the change list and
// the patients of the group.
#include "Changes.h"
#include "Encounter.h"
#include "Patient.h"
#include "User.h"
#include "oQV_PtData.h"

namespace {

// The lambda runs while the program's static objects are set up, and its only purpose is the
// registration; the constant merely gives it a place to run. The names carry the data:: namespace,
// so a class that is renamed or moved has to be changed here by hand, since the compiler does not
// check the strings.
const bool kRegistered = [] {
    for (const char* type : {"data::TUser", "data::TEncounter", "data::TChanges", "data::TPatient", "data::TPatientData"})
        RegisterInspectableType(QString::fromLatin1(type));
    return true;
}();

// The fixed form with six decimals keeps the whole day and the time readable: 3240115.143 becomes
// 3240115.143000, while the default format of QString::number would round it to 3.24012e+06.
QString TBDate(TTBDateTime Value) {
    return QString::number(Value, 'f', 6);
}

} // namespace

// The bare class name, without the namespace used in the registration above; the other classes
// here answer the same way.
QString TUser::InspectedClassName() const {
    return QStringLiteral("TUser");
}

// The values are read when the list is built, so it is a snapshot that does not follow later
// changes of the user.
QList<TInspectedField> TUser::InspectedFields() const {
    return {
        InspectedValue(QStringLiteral("DUZ"), DUZ()),
        InspectedValue(QStringLiteral("Name"), Name()),
        InspectedValue(QStringLiteral("UserClass"), UserClass()),
        InspectedBool(QStringLiteral("IsProvider"), IsProvider()),
        InspectedBool(QStringLiteral("CanSignOrders"), CanSignOrders()),
        InspectedValue(QStringLiteral("DTIME"), DTIME()),
        InspectedValue(QStringLiteral("CountDown"), CountDown()),
        InspectedValue(QStringLiteral("Domain"), Domain()),
        InspectedValue(QStringLiteral("Service"), Service()),
        InspectedValue(QStringLiteral("StationNumber"), StationNumber()),
        InspectedValue(QStringLiteral("IsRPL"), IsRPL()),
        InspectedBool(QStringLiteral("IsProductionAccount"), IsProductionAccount()),
    };
}

QString TEncounter::InspectedClassName() const {
    return QStringLiteral("TEncounter");
}

QList<TInspectedField> TEncounter::InspectedFields() const {
    return {
        InspectedValue(QStringLiteral("DateTime"), TBDate(DateTime())),
        InspectedValue(QStringLiteral("Location"), Location()),
        InspectedValue(QStringLiteral("LocationName"), FLocationName),
        InspectedValue(QStringLiteral("Provider"), Provider()),
        InspectedValue(QStringLiteral("VisitCategory"), QString(VisitCategory())),
        InspectedBool(QStringLiteral("StandAlone"), StandAlone()),
        InspectedValue(QStringLiteral("VisitStr"), VisitStr()),
    };
}

QString TChanges::InspectedClassName() const {
    return QStringLiteral("TChanges");
}

// Count is kept by Add, Remove and Clear apart from the lists, and should equal the sum of the
// three sizes shown beside it.
QList<TInspectedField> TChanges::InspectedFields() const {
    return {
        InspectedValue(QStringLiteral("Count"), Count()),
        InspectedValue(QStringLiteral("Documents"), static_cast<qint64>(Documents().size())),
        InspectedValue(QStringLiteral("Orders"), static_cast<qint64>(Orders().size())),
        InspectedValue(QStringLiteral("JOV"), static_cast<qint64>(JOV().size())),
    };
}

QString TPatient::InspectedClassName() const {
    return QStringLiteral("TPatient");
}

// The date of birth goes through TBDate for the same reason as the encounter's date.
QList<TInspectedField> TPatient::InspectedFields() const {
    return {
        InspectedValue(QStringLiteral("DFN"), DFN()),
        InspectedValue(QStringLiteral("Name"), Name()),
        InspectedValue(QStringLiteral("ICN"), ICN()),
        InspectedValue(QStringLiteral("DOB"), TBDate(DOB())),
        InspectedValue(QStringLiteral("Age"), Age()),
        InspectedValue(QStringLiteral("Sex"), QString(Sex())),
        InspectedValue(QStringLiteral("CWAD"), CWAD()),
        InspectedBool(QStringLiteral("Restricted"), Restricted()),
        InspectedBool(QStringLiteral("Inpatient"), Inpatient()),
    };
}

QString TPatientData::InspectedClassName() const {
    return QStringLiteral("TPatientData");
}

// FPatient may be null, so the name is guarded and comes out empty then. InspectedObject gets a
// bare pointer, and FPatient goes on owning the patient.
QList<TInspectedField> TPatientData::InspectedFields() const {
    return {
        InspectedValue(QStringLiteral("Name"), FPatient ? FPatient->Name() : QString()),
        InspectedObject(QStringLiteral("Patient"), FPatient.get()),
        InspectedBool(QStringLiteral("OKForSign"), OKForSign()),
        InspectedBool(QStringLiteral("AdditionalSigner"), AdditionalSigner()),
        InspectedValue(QStringLiteral("PtNote.NoteIEN"), PtNote.NoteIEN),
        InspectedValue(QStringLiteral("PtNote.SignStatus"), qint64(PtNote.SignStatus)),
    };
}
