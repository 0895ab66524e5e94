// The patient list box of the selection page pages itself from halvod through the data layer.
#include "ClinicalSession.h"

#include "controls/QLListBox.h"
#include "controls/QLStrings.h"
#include "data/rPatientLists.h"

namespace {

// Opens a long list box whose callback fetches pages from the server, and checks that a start at
// the top and a typed start both go through that callback and end up as rows.
class PatientLongList : public ClinicalSession {};

TEST_F(PatientLongList, PagesComeFromTheServerAsTheListAsksForThem) {
    TQLListBox box;
    box.SetLongList(true);
    QStringList asked;
    box.OnNeedData = [&](QObject*, const QString& StartFrom, int Direction, int) {
        asked += StartFrom + "/" + QString::number(Direction);
        TStringList page;
        ListAllPatients(page, StartFrom, Direction);
        box.ForDataUse(page);
    };
    box.InitLongList("");
    ASSERT_FALSE(asked.isEmpty());
    ASSERT_GE(box.Count(), 2);
    EXPECT_EQ(box.Items().Get(0), "100002^Zzpatient,Alfa^^^^Zzpatient,Alfa");

    // The record of requests is emptied first, so a filled one afterwards proves that the second
    // start asked again instead of showing rows already held.
    asked.clear();
    box.InitLongList("ZZPATIENT,DE");
    EXPECT_FALSE(asked.isEmpty()) << "a typed start asks the server from there";
    QStringList rows;
    for (int i = 0; i < box.Count(); ++i)
        rows += box.Items().Get(i);
    EXPECT_TRUE(rows.contains("100005^Zzpatient,Delta^^^^Zzpatient,Delta")) << rows.join("|").toStdString();
}

} // namespace
