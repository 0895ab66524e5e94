// The main road once, as a clinician walks it: the program in-process against halvod in its own
// process, through the program's own windows, from sign-on to exit; then what halvod stored.
#include "Road.h"
#include "VisitTypeChoice.h"
#include "app/ModalAnswers.h"
#include "broker/SignedOnBroker.h"
#include "support/QtPrinters.h"
#include "support/HalvodProcess.h"
#include "support/SeedVariant.h"
#include "support/StoredValue.h"
#include "support/TempSettings.h"

#include "app/fQV_Encounter.h"
#include "app/fQV_MainFrame.h"
#include "app/frmSignItem.h"
#include "broker/wire/KOFCipher.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/fEncounterPages.h"
#include "net/RPCLogStore.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

const QString kShared = QStringLiteral("Group discussed coping skills.");
const QString kOwn = QStringLiteral("Bravo arrived late.");
const qint64 kLocation = 2001;

// The road's steps on the shown main window; the windows they open are answered by the caller.
void WalkTheRoad(TfrmQVMainFrame& Main) {
    TfrmQVEncounter* notes = &OpenGroupNotes(Main, QStringLiteral("ZZ GROUP"), kLocation);
    notes->memCommNote->setFocus();
    notes->memCommNote->moveCursor(QTextCursor::End);
    QTest::keyClick(notes->memCommNote, Qt::Key_Return); // a line of its own after the boilerplate
    QTest::keyClicks(notes->memCommNote, kShared);
    ClickPatientRow(*notes, 1);
    notes->memIndvNote->setFocus();
    QTest::keyClicks(notes->memIndvNote, kOwn);
    notes->actForAllPatients->trigger();

    notes->actNewEncounter->trigger();
    ASSERT_TRUE(notes->EncountersCreated());
    notes->actSaveNoSig->trigger();
    notes->actSignNote->trigger();
    EXPECT_TRUE(notes->NotesSigned());
}

TRoad RunTheRoad(const HalvodProcess& Server) {
    TModalWindowAnswers<TfrmEncounterFrame> editor({[](TfrmEncounterFrame&) {
        ChooseFirstLoadedVisitType();
        frmVisitType->btnOK->click();
    }});
    TModalWindowAnswers<TfrmSignItem> prompt({[](TfrmSignItem& Dialog) {
        Dialog.txtESCode->setText(kSignatureCode);
        Dialog.OKClick();
    }});
    return RunTheProgram(Server, &WalkTheRoad, {{QStringLiteral("Closing Quorvel"), mrYes}},
                         {QStringLiteral("TfrmEncounterFrame"), QStringLiteral("TfrmSignItem")});
}

QStringList NoteText(const HalvodProcess& Server, qint64 Note) {
    QStringList lines;
    for (int line = 1;; ++line) {
        const QVariant text = StoredValue(Server, "SELECT text FROM document_lines WHERE ien = ? AND line = ?", {Note, line});
        if (text.isNull())
            return lines;
        lines += text.toString();
    }
}

TEST(MainRoad, FromSignOnToExitTwoSignedNotesWithTheirEncounters) {
    TempSettings settings;
    SeedVariant seed(DEMO_SEED_PATH, [](QJsonObject& Seed) { RoadSeed(Seed, kLocation); });
    HalvodProcess server({"--testing", "--seed", seed.Path()});
    SetRPCLogCapacity(1000); // the call log's largest
    const TRoad road = RunTheRoad(server);

    EXPECT_EQ(road.Status, 0);
    EXPECT_EQ(road.Windows, (QStringList{"TfrmEncounterFrame", "TfrmSignItem"}));
    ASSERT_EQ(road.Boxes.size(), 3) << road.Boxes.join('\n').toStdString();
    EXPECT_EQ(road.Boxes[0], "Quorvel: Note(s) saved without signature\r\nNo errors encountered.");
    EXPECT_TRUE(road.Boxes[1].startsWith("Quorvel: Note ")) << road.Boxes[1].toStdString();
    EXPECT_EQ(road.Boxes[2], "Closing Quorvel: Do you want to close the \"Quorvel Group Encounter Notes\" application?");

    const QJsonObject demo = DemoSeed();
    const QJsonObject user = demo["users"].toArray()[0].toObject();
    const qint64 title = user["clinical"].toObject()["defaultNoteTitle"].toInteger();
    QStringList boilerplate;
    for (const QJsonValue& t : demo["clinical"].toObject()["noteTitles"].toArray())
        if (t.toObject()["ien"].toInteger() == title)
            for (const QJsonValue& line : t.toObject()["boilerplate"].toArray())
                boilerplate += line.toString();

    for (const qint64 dfn : {kFirstDFN, kSecondDFN}) {
        SCOPED_TRACE(dfn);
        EXPECT_EQ(StoredValue(server, "SELECT count(*) FROM documents WHERE dfn = ?", {dfn}).toInt(), 1);
        const qint64 note = StoredValue(server, "SELECT ien FROM documents WHERE dfn = ?", {dfn}).toLongLong();
        const auto column = [&](const char* Name) {
            return StoredValue(server, QStringLiteral("SELECT %1 FROM documents WHERE ien = ?").arg(Name), {note});
        };
        EXPECT_EQ(column("title").toLongLong(), title);
        EXPECT_EQ(column("status").toString(), "COMPLETED");
        EXPECT_EQ(column("author").toLongLong(), kUser);
        EXPECT_EQ(column("signed_by").toLongLong(), kUser);
        EXPECT_GT(column("signed_at").toLongLong(), 0);
        EXPECT_EQ(StoredValue(server, "SELECT count(*) FROM document_locks WHERE ien = ?", {note}).toInt(), 0);
        QStringList text = boilerplate;
        text += kShared;
        if (dfn == kSecondDFN)
            text += kOwn;
        EXPECT_EQ(NoteText(server, note), text);

        EXPECT_EQ(StoredValue(server, "SELECT count(*) FROM visits WHERE dfn = ?", {dfn}).toInt(), 1);
        const qint64 visit = StoredValue(server, "SELECT ien FROM visits WHERE dfn = ?", {dfn}).toLongLong();
        EXPECT_EQ(column("visit").toString(),
                  StoredValue(server, "SELECT location || ';' || visit_date || ';' || category FROM visits WHERE ien = ?",
                              {visit})
                      .toString());
        EXPECT_EQ(StoredValue(server, "SELECT location FROM visits WHERE ien = ?", {visit}).toLongLong(), kLocation);
        const QString firstVisitType = demo["encounter"].toObject()["locations"].toArray()[0].toObject()["forms"]
                                           .toObject()["VISIT"].toArray()[1].toString().section('^', 0, 0);
        EXPECT_EQ(StoredValue(server, "SELECT group_concat(code) FROM visit_items WHERE visit = ? AND kind = 'CPT'",
                              {visit})
                      .toString(),
                  firstVisitType);
        EXPECT_EQ(StoredValue(server, "SELECT group_concat(provider) FROM visit_providers WHERE visit = ? AND is_primary = 1",
                              {visit})
                      .toLongLong(),
                  kUser);
    }

    int validations = 0;
    for (int i = 0; i < RPCLogCount(); ++i) {
        TStringList entry;
        LoadRPCLogEntry(entry, i);
        if (entry.Count() > 0 && entry[0] == QStringLiteral("QLWU VALIDSIG"))
            ++validations;
        for (const QString& line : entry.ToQStringList()) {
            EXPECT_FALSE(line.contains(kSignatureCode)) << line.toStdString();
            EXPECT_NE(Decrypt(line.section(u'\t', -1)), kSignatureCode) << line.toStdString();
        }
    }
    EXPECT_EQ(validations, 1);
    const auto witness = SignedOnBroker(server.Port(), DemoSeedUser(QStringLiteral("ZZDEMO,PROVIDER")).Codes());
    EXPECT_EQ(CallOn(*witness, QStringLiteral("XTEST GOODBYES")), QStringLiteral("1"));
}

} // namespace
