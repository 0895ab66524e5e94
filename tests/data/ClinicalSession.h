#pragma once

#include "support/HalvodProcess.h"
#include "support/QtPrinters.h"
#include "support/TempSettings.h"

#include "broker/Calvane.h"
#include "data/uPEK.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

// One halvod with the demo data for the whole test program, and the call layer signed on to it
// as a demo user with User, Encounter and Changes made as the main window makes them. The
// encounter is the demo provider's group visit in the group therapy clinic.
class ClinicalSession : public ::testing::Test {
protected:
    static constexpr qint64 kProvider = 10001;  // ZZDEMO,PROVIDER, signs with DEMOSIG1
    static constexpr qint64 kNurse = 10002;     // ZZDEMO,NURSE: her notes need a cosigner
    static constexpr qint64 kStudent = 10005;   // ZZDEMO,STUDENT: a restricted patient list
    static constexpr qint64 kTherapyTitle = 5001;
    static constexpr qint64 kTherapyClinic = 2001;
    static constexpr double kVisitTime = 3261221.1;

    void SetUp() override;
    void TearDown() override;

    // Signs the call layer on again as that demo user ("ZZDEMO,NURSE"); the run's caches go.
    static void SignOnAs(const QString& DemoUser);
    static HalvodProcess& Server();
    // The first column of the first row, from halvod's database as it is now.
    static QVariant Stored(const QString& Query, const QVariantList& Values = {});
    // A second connection of its own, as another workstation would hold.
    static std::unique_ptr<TCalvane> OtherSession(const QString& DemoUser);
    // A call on such a connection: the first reply line.
    static QString CallOn(TCalvane& Broker, const QString& RPCName, const QStringList& Literals);

    // A note for the group visit by the signed-on user, of the group therapy title.
    static TEditNoteRec GroupNote(const QStringList& Lines = {});
    // Created and locked; its number.
    static qint64 CreatedNote(const QString& DFN, const QStringList& Lines = {});
    static QStringList NumberedLines(int Count);

    QStringList Boxes;
};
