// The vitals calls against halvod: the last measurements, the range check and the store with
// the texts its refusals become.
#include "EncounterSession.h"

#include "broker/BrokerError.h"
#include "data/rVitals.h"

#include <QHash>
#include <tuple>

namespace {

class VitalsCalls : public EncounterSession {
protected:
    // code -> value^date of the patient's last vitals.
    static QHash<QString, QString> LastVitals(const QString& DFN) {
        // Pieces count from 0 in section: piece 1 is the code, 2 and 3 are value and date. If a
        // code came twice the hash would keep the later line, so this helper does not show
        // duplicates.
        TStringList lines;
        LoadLastVitals(lines, DFN);
        QHash<QString, QString> latest;
        for (const QString& line : lines.ToQStringList())
            latest.insert(line.section(u'^', 1, 1), line.section(u'^', 2, 3));
        return latest;
    }

    // Replaces Dest with a complete upload: date, patient and location 2002, then the
    // measurements. Each measurement also carries its own date in its last piece, which callers
    // must keep equal to Date.
    static void Upload(TStringList& Dest, const QString& DFN, const QString& Date, const QStringList& Vitals) {
        Dest.Clear();
        Dest.Add("VST^DT^" + Date);
        Dest.Add("VST^PT^" + DFN);
        Dest.Add("VST^HL^2002");
        for (const QString& vital : Vitals)
            Dest.Add("VIT^" + vital);
    }
};

TEST_F(VitalsCalls, TheLastVitalsAreTheLatestOfEachType) {
    // The reading side has codes of its own: what is uploaded as TMP and PU comes back as T and P.
    // All seven dates are 1 December 2026, 10:30.
    const QHash<QString, QString> expected{
        {"T", "99.1^3261201.1030"},  {"P", "72^3261201.1030"},     {"R", "16^3261201.1030"},
        {"BP", "128/82^3261201.1030"}, {"HT", "69^3261201.1030"}, {"WT", "181.5^3261201.1030"},
        {"PN", "2^3261201.1030"},
    };
    EXPECT_EQ(LastVitals(kAlpha), expected);
}

TEST_F(VitalsCalls, TheRateCheckReadsTheValueAsData) {
    // The unit decides the range: 37 passes as C but not as F, and a height of 180 passes as CM
    // but not as IN. The whole text must be a number, so a decimal comma or a trailing ";1" fails.
    // Blood pressure needs exactly two parts. Pain accepts 10 and also 99, but not 11, so its rule
    // is not one plain range.
    const std::tuple<QString, QString, QString, bool> cases[] = {
        {"TMP", "98.6", "F", true},  {"TMP", "37", "C", true},      {"TMP", "37", "F", false},
        {"TMP", "130", "F", false},  {"TMP", "98,6", "F", false},   {"TMP", "98.6;1", "F", false},
        {"TMP", "", "F", false},     {"BP", "120/80", "", true},    {"BP", "120", "", false},
        {"BP", "120/80/1", "", false}, {"PU", "72", "", true},      {"PN", "10", "", true},
        {"PN", "99", "", true},      {"PN", "11", "", false},       {"WT", "0", "LB", false},
        {"WT", "70", "KG", true},    {"HT", "70", "IN", true},      {"HT", "180", "CM", true},
        {"HT", "180", "IN", false},  {"PO2", "98", "", false},
    };
    for (const auto& [code, value, unit, accepted] : cases)
        EXPECT_EQ(VitalRateCheck(code, value, unit), accepted) << (code + ' ' + value + ' ' + unit).toStdString();
}

TEST_F(VitalsCalls, AStoredListIsWhatTheLastVitalsThenGive) {
    // The comparison below is with the complete set, so vitals left by another test would break
    // it; this line tells that case apart.
    EXPECT_TRUE(LastVitals(kAlfa).isEmpty()) << "the second patient starts without vitals";
    TStringList upload;
    // The temperature is sent as 37 C and read back as 98.6, because 37 * 9 / 5 + 32 = 98.6. The
    // other values are sent in the units they are read in.
    Upload(upload, kAlfa, "3261221.1",
           {"BP^^^120/80^10001^^3261221.1", "TMP^^^37^10001^C^3261221.1", "HT^^^70^10001^IN^3261221.1",
            "WT^^^154^10001^LB^3261221.1", "PN^^^3^10001^^^3261221.1"});
    // The old text proves that a successful store empties the error instead of leaving it
    // untouched.
    QString error = "left over";
    StoreVitals(upload, error);
    EXPECT_EQ(error, "");
    const QHash<QString, QString> expected{{"BP", "120/80^3261221.1"}, {"T", "98.6^3261221.1"},
                                           {"HT", "70^3261221.1"},     {"WT", "154^3261221.1"},
                                           {"PN", "3^3261221.1"}};
    EXPECT_EQ(LastVitals(kAlfa), expected);
}

TEST_F(VitalsCalls, ARefusedListStoresNothingAndSaysWhy) {
    // Taken before the refusals and compared after all four, so one stored value from any of them
    // would show.
    const QHash<QString, QString> before = LastVitals(kAlpha);
    // upload list -> error text
    const std::tuple<QString, QString, QStringList, QString> cases[] = {
        {kAlpha, "3261221.1", {"PU^^^80^10001^^3261221.1", "TMP^^^130^10001^F^3261221.1"},
         "Temperature: The value is out of range.\r\n Temperature  130\r\n"},
        {kAlpha, "3991231.1", {"PU^^^80^10001^^3991231.1"},
         "Date/Time: The date/time cannot be in the future.\r\nValue: 3991231.1\r\n"},
        {kAlpha, "3261221.1", {"PU^^^80^424242^^3261221.1"},
         "Provider: The provider is not known.\r\nValue: 424242\r\n"},
        {"999999", "3261221.1", {"PU^^^80^10001^^3261221.1"}, "Patient: The patient is not known.\r\n\r\n"},
    };
    for (const auto& [dfn, date, vitals, text] : cases) {
        TStringList upload;
        Upload(upload, dfn, date, vitals);
        QString error;
        StoreVitals(upload, error);
        EXPECT_EQ(error, text);
    }
    EXPECT_EQ(LastVitals(kAlpha), before);
}

TEST_F(VitalsCalls, AServerErrorOfTheStoreReachesTheCaller) {
    TStringList upload;
    Upload(upload, kAlpha, "3261221.1", {"PU^^^80^10001^^3261221.1"});
    // A refusal comes back as text in error, but a failure of the call itself is raised, so
    // callers have to handle both.
    FaultNext("QLQQVI2 VITALS VAL & STORE", "ERROR");
    QString error;
    EXPECT_THROW(StoreVitals(upload, error), EBrokerError);
}

TEST(VitalsStoreReply, BecomesTheTextOfEachRefusal) {
    TStringList upload;
    upload.Assign(QStringList{"VST^DT^3261221.1", "VST^PT^100001", "VST^HL^2002", "VIT^BP^^^300/80^10001^^3261221.1",
                              "VIT^PN^^^3^10001^^^3261221.1"});
    const std::pair<QStringList, QString> cases[] = {
        {{}, ""},
        {{"0"}, ""},
        {{"-1", "4^Blood Pressure^Out of range", "9^Vital^Unknown^XX"},
         "Blood Pressure: Out of range\r\n Blood Preasure  300/80\r\nVital: Unknown\r\nValue: XX\r\n"},
        {{"-1", "2^Patient^Not known"}, "Patient: Not known\r\n\r\n"},
        {{"0", "5^Pain^Odd"}, "Pain: Odd\r\n Pain  3\r\n"},
        // A refusal that names nothing is still a refusal.
        {{"1"}, "Error executing RPC <QLQQVI2 VITALS VAL & STORE>"},
    };
    for (const auto& [reply, text] : cases)
        EXPECT_EQ(VitalsStoreErrorText(reply, upload), text) << reply.join('|').toStdString();
}

} // namespace
