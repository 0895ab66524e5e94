/*
 * Formats patient records and appointments as the lines the patient handlers send. The longer
 * forms extend NameLine, so a change to it reaches them all, and lines keep the order of the
 * records given.
 */
#include "PatientLines.h"


QString NameLine(const PatientRecord& p) {
    return QString::number(p.Dfn) + u'^' + p.Name;
}

QStringList NameLines(const QList<PatientRecord>& patients) {
    QStringList lines;
    for (const PatientRecord& p : patients)
        lines += NameLine(p);
    return lines;
}

QStringList WardLines(const QList<PatientRecord>& patients) {
    QStringList lines;
    for (const PatientRecord& p : patients)
        lines += NameLine(p) + u'^' + p.RoomBed;
    return lines;
}

QStringList LookupLines(const QList<PatientRecord>& patients) {
    QStringList lines;
    for (const PatientRecord& p : patients)
        lines += NameLine(p) + u'^' + p.Dob + u'^' + p.Ssn;
    return lines;
}

QStringList ClinicLines(const PatientStore& patients, qint64 clinic, const DateRange& range) {
    QStringList lines;
    for (const Appointment& a : patients.ClinicAppointments(clinic)) {
        if (!range.Contains(a.At))
            continue;
        // A patient the store does not show drops the appointment. NameLine already holds two
        // pieces, so seven joined items make eight.
        if (const std::optional<PatientRecord> p = patients.Find(a.Dfn))
            lines += QStringList{NameLine(*p), a.ClinicName, a.At, {}, {}, {}, {}}.join(u'^');
    }
    return lines;
}
