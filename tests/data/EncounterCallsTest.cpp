// The encounter package's calls against halvod: the one-entry caches, what the replies are
// read as, item types less a location's exclusions, providers, the lexicon and GAF scores.
#include "EncounterSession.h"

#include "broker/BrokerError.h"
#include "data/DirectCall.h"
#include "data/rJOV.h"
#include "data/rServerDate.h"
#include "data/uCore.h"
#include "net/QLNet.h"
#include "platform/Exception.h"

namespace {

// Checks the encounter calls in two ways: by the value read from halvod's reply and, through the
// call log, by whether anything was asked at all. CallLogMark notes a place in the log and
// CallsSince lists the procedures called after it, so an empty list means the answer was kept from
// before. FaultNext spoils the next call of one procedure to show what a failure leaves behind.
// Patient and form location are shared state, set before the calls that read them.
class EncounterCalls : public EncounterSession {};

TEST_F(EncounterCalls, ServiceCategoryAsksOnlyForANewQuestion) {
    int mark = CallLogMark();
    EXPECT_EQ(ServiceCategoryFor(u'A', kTherapyClinic, false), u'A');
    EXPECT_EQ(ServiceCategoryFor(u'A', kTherapyClinic, false), u'A');
    EXPECT_EQ(CallsSince(mark).size(), 1);

    // The first row differs from the question before it in the category alone, and the third from
    // the second in the inpatient flag alone. Both are asked anew, so the cache has to compare all
    // three arguments, even where the answer stays I.
    const std::vector<std::tuple<QChar, qint64, bool, QChar>> changed = {
        {u'E', kTherapyClinic, false, u'E'}, {u'A', kWard, false, u'I'}, {u'A', kWard, true, u'I'}};
    for (const auto& [initial, location, inpatient, expected] : changed) {
        mark = CallLogMark();
        EXPECT_EQ(ServiceCategoryFor(initial, location, inpatient), expected);
        EXPECT_EQ(CallsSince(mark), QStringList({"QLWJOV GETSVC"}));
    }

    FaultNext("QLWJOV GETSVC", "ERROR");
    EXPECT_THROW(ServiceCategoryFor(u'A', kTherapyClinic, false), EBrokerError);
    // The question that failed was about the therapy clinic, while the last one answered was the
    // ward with the inpatient flag. That one is repeated here and must still be held under its own
    // key.
    mark = CallLogMark();
    EXPECT_EQ(ServiceCategoryFor(u'A', kWard, true), u'I');
    EXPECT_EQ(CallsSince(mark), QStringList()) << "the failed question left the last answer";

    FaultNext("QLWJOV GETSVC", "EMPTY");
    EXPECT_EQ(ServiceCategoryFor(u'X', kTherapyClinic, false), u'X') << "no reply: the category asked with";
}

TEST_F(EncounterCalls, LocationQuestions) {
    EXPECT_EQ(InpatientCategoryFor(kTherapyClinic), u'I');
    EXPECT_EQ(InpatientCategoryFor(kWard), u'D');
    EXPECT_EQ(AskJOVLevel(kTherapyClinic), 1);
    EXPECT_EQ(AskJOVLevel(kMentalHealthClinic), 2);
    EXPECT_TRUE(ForceJOVEntry(kMentalHealthClinic));
    EXPECT_FALSE(ForceJOVEntry(kTherapyClinic));
    EXPECT_TRUE(AlwaysCheckout(kMentalHealthClinic));
    EXPECT_TRUE(IsNonCountLocation(kPrimaryCareClinic));
    EXPECT_FALSE(IsNonCountLocation(kTherapyClinic));
    EXPECT_TRUE(AutoSelectVisitType(kTherapyClinic));
    EXPECT_FALSE(NoteSkipsEncounterPrompt(424242));
    // One answer is kept per question, so the calls below repeat the location each function was
    // asked about last: the mental health clinic for AskJOVLevel, the therapy clinic for the other
    // two.
    const int mark = CallLogMark();
    EXPECT_EQ(AskJOVLevel(kMentalHealthClinic), 2);
    EXPECT_FALSE(ForceJOVEntry(kTherapyClinic));
    EXPECT_TRUE(AutoSelectVisitType(kTherapyClinic));
    EXPECT_EQ(CallsSince(mark), QStringList()) << "each kept its last question";

    // The server answers only for the signed-on user.
    EXPECT_THROW(RemoteCallText("QLWJOV ASKJOV", {kNurse, kTherapyClinic}), EBrokerError);
    EXPECT_THROW(RemoteCallText("QLWJOV FORCE", {kNurse, kTherapyClinic}), EBrokerError);
}

TEST_F(EncounterCalls, TheVisitRelatedQuestionsLeaveTheCampVerrowAnswerAlone) {
    UsePatient(kAlpha);
    SetEncounterFormLocation(kTherapyClinic);
    TSCConditions conditions;
    // Both flags are set beforehand to tell a field that is written from one that is left alone.
    // AODflt comes back false because the load writes it, while VRAllow keeps its true.
    conditions.VRAllow = true;
    conditions.AODflt = true;
    LoadSCConditions(conditions);
    EXPECT_TRUE(conditions.SCAllow);
    EXPECT_FALSE(conditions.SCDflt);
    EXPECT_FALSE(conditions.AODflt);
    EXPECT_TRUE(conditions.MSTAllow);
    EXPECT_TRUE(conditions.CVAllow);
    EXPECT_FALSE(conditions.SHDAllow);
    EXPECT_TRUE(conditions.VRAllow);
    EXPECT_FALSE(conditions.VRDflt) << "halvod's ninth pair says 1^1";

    UsePatient(kAlfa);
    // The same record is filled again for another patient, and SCAllow has to fall from true to
    // false rather than keep the earlier answer.
    LoadSCConditions(conditions);
    EXPECT_FALSE(conditions.SCAllow);
    TStringList text;
    LoadSCDisplay(text);
    EXPECT_EQ(text.ToQStringList(), QStringList({"Service Connected: NO"}));
}

TEST_F(EncounterCalls, ItemTypesLessTheLocationsExclusions) {
    TStringList items;
    // A category line ends in C, and a factor line has F and then its category's number. The 4001
    // at the end of 4011 and 4012 is what ties them to their category, and a factor goes when its
    // category is excluded.
    LoadAllItemsOfKind(items, kTherapyClinic, kItemsHealthFactor);
    EXPECT_EQ(items.ToQStringList(),
              QStringList({"4001^TOBACCO USE^C", "4011^CURRENT SMOKER^F^4001", "4012^NEVER SMOKER^F^4001"}))
        << "the excluded category takes its factors";
    LoadAllItemsOfKind(items, kTherapyClinic, kItemsImmunization);
    EXPECT_EQ(items.ToQStringList(), QStringList({"1011^INFLUENZA", "1012^PNEUMOCOCCAL", "1013^HEPATITIS A"}));
    LoadAllItemsOfKind(items, kMentalHealthClinic, kItemsEducation);
    EXPECT_EQ(items.ToQStringList(), QStringList({"3011^COPING SKILLS", "3013^SLEEP HYGIENE"}));
    LoadAllItemsOfKind(items, kTherapyClinic, kItemsExam);
    EXPECT_EQ(items.Count(), 2);
    const int mark = CallLogMark();
    // This kind leads to no call, but the list is still emptied: the two exams from the line
    // before must not be taken for its items.
    LoadAllItemsOfKind(items, kTherapyClinic, 19);
    EXPECT_EQ(items.Count(), 0);
    EXPECT_EQ(CallsSince(mark), QStringList());
}

TEST_F(EncounterCalls, ItemsWithAProcedureAreAskedOncePerKey) {
    TStringList keys;
    keys.Assign(QStringList{"1012;ZOLTIMM(", "3011;ZOLTEDT("});
    EXPECT_FALSE(HasCPTForItems(keys));
    keys.Assign(QStringList{"1012;ZOLTIMM(", "2011;ZOLTSK("});
    EXPECT_TRUE(HasCPTForItems(keys));

    // By now all three keys have been answered: 1012 and 3011 bring no procedure, 2011 brings one.
    // Both questions below can therefore be settled from what is kept.
    int mark = CallLogMark();
    keys.Assign(QStringList{"1012;ZOLTIMM(", "3011;ZOLTEDT("});
    EXPECT_FALSE(HasCPTForItems(keys));
    // The caller's list is changed by the question, so it has to be filled again before the next
    // one.
    EXPECT_EQ(keys.Count(), 0) << "keys known to bring no procedure go";
    keys.Assign(QStringList{"3011;ZOLTEDT(", "2011;ZOLTSK("});
    EXPECT_TRUE(HasCPTForItems(keys));
    EXPECT_EQ(CallsSince(mark), QStringList());

    keys.Assign(QStringList{"1;ZZSECRET("});
    EXPECT_THROW(HasCPTForItems(keys), EBrokerError) << "halvod knows only the five item tables";
}

TEST_F(EncounterCalls, ProvidersOfTheVisit) {
    // A provider passed in wins over the clinic's default when he counts as one, as 10001 does at
    // the mental health clinic. The nurse does not, so the clinic's 10005 is returned, just as for
    // 0. A clinic without a default gives "0^", a line with no name.
    const std::vector<std::tuple<qint64, qint64, QString>> cases = {
        {kTherapyClinic, 0, "10001^ZZDEMO,PROVIDER"},
        {kMentalHealthClinic, 0, "10005^ZZDEMO,STUDENT"},
        {kMentalHealthClinic, kProvider, "10001^ZZDEMO,PROVIDER"},
        {kMentalHealthClinic, kNurse, "10005^ZZDEMO,STUDENT"},
        {kPrimaryCareClinic, 0, "0^"},
    };
    for (const auto& [location, provider, expected] : cases) {
        QString text;
        FetchDefaultProvider(location, 0, text, kVisitTime, provider);
        EXPECT_EQ(text, expected) << location << " " << provider;
    }
    EXPECT_TRUE(IsActiveProvider("10001", kVisitTime));
    EXPECT_FALSE(IsActiveProvider("10005", kVisitTime)) << "an inactive person class";
    EXPECT_FALSE(IsActiveProvider("", kVisitTime));
    EXPECT_TRUE(IsUserProvider(kProvider, kVisitTime));
    EXPECT_FALSE(IsUserProvider(kNurse, kVisitTime));
}

TEST_F(EncounterCalls, DocumentParametersOfATitle) {
    QString parameters;
    FetchDocumentParameters(0, kTherapyTitle, parameters);
    EXPECT_EQ(parameters.split('^').size(), 16);
    EXPECT_EQ(parameters.section('^', 0, 0), "5001");
    EXPECT_EQ(parameters.section('^', 14, 14), "1");
    // The parameters can be asked by note or by title, with 0 for the other. This note has title
    // 5001, so both ways must give the same sixteen pieces.
    const qint64 note = CreatedNote(kAlpha);
    QString ofNote;
    FetchDocumentParameters(note, 0, ofNote);
    EXPECT_EQ(ofNote, parameters);
}

TEST_F(EncounterCalls, TheLexicon) {
    EXPECT_EQ(CodeUsageFrequency("depressive"), 3);
    // An empty reply is not read as a frequency of 0: turning it into a number fails, and the
    // caller gets the exception.
    FaultNext("QLWLEX GETFREQ", "EMPTY");
    EXPECT_THROW(CodeUsageFrequency("depressive"), EConvertError);

    QString code;
    LexiconCodeFor(5001003, kLexDiagnosis, code, kVisitTime);
    EXPECT_EQ(code, "F33.1");
    LexiconCodeFor(6001001, kLexProcedure, code, kVisitTime);
    EXPECT_EQ(code, "90853");

    TStringList found;
    int mark = CallLogMark();
    // The log at the end shows the two routes. A diagnosis search with the fifth argument true
    // asks GETI10DX; the procedure search, and a diagnosis search with that argument false, go to
    // LEX.
    SearchLexicon(found, "anxiety", kLexDiagnosis, kVisitTime, true, true);
    EXPECT_EQ(found.ToQStringList(), QStringList({"5001004^Generalized anxiety disorder^ICD-10-CM^F41.1^^^^^"}));
    SearchLexicon(found, "psychotherapy", kLexProcedure, kVisitTime, true, true);
    EXPECT_EQ(found.Count(), 2);
    SearchLexicon(found, "nothing like it", kLexDiagnosis, kVisitTime, false, true);
    EXPECT_EQ(found.ToQStringList(), QStringList({"-1^No matches found."}));
    EXPECT_EQ(CallsSince(mark), QStringList({"QLWLEX GETI10DX", "QLWJOV4 LEX", "QLWJOV4 LEX"}));
}

TEST_F(EncounterCalls, AGafScoreGoesWithItsQuotedSubscriptsAndComesBack) {
    UsePatient(kAlfa);
    EXPECT_TRUE(GAFAllowedAt(kMentalHealthClinic));
    EXPECT_FALSE(GAFAllowedAt(kTherapyClinic));
    // The reply opens with a heading line even when there are no scores, so the scores themselves
    // start at index 1.
    EXPECT_EQ(LoadPastGAFScores(3), QStringList({"[DATA]"}));

    // The date is a number: 326 plus 1700 gives the year 2026, 1220 is December 20, and .143 is
    // 14:30 with its last zero dropped. The score read back below shows the same moment as text.
    ASSERT_TRUE(SaveGAFScore(65, kProvider, 3261220.143));
    EXPECT_EQ(LastCallParams(), QStringList({"list\t", "\t(\"DFN\")=100002", "\t(\"GAF\")=65",
                                             "\t(\"DATE\")=3261220.143", "\t(\"STAFF\")=10001"}));
    const QStringList scores = LoadPastGAFScores(3);
    ASSERT_EQ(scores.size(), 2);
    // The line's first piece is left out of the comparison, so the test does not depend on its
    // value.
    EXPECT_EQ(scores[1].section('^', 1), "Dec 20, 2026@14:30^^^65^10001^ZZDEMO,PROVIDER^");
    EXPECT_EQ(LastCallParams(), QStringList({"list\t", "\t(\"DFN\")=100002", "\t(\"LIMIT\")=3"}));

    EXPECT_THROW(SaveGAFScore(65, 424242, 3261220), EBrokerError) << "the staff must be a known person";

    QString url;
    GAFReferenceURL(url);
    EXPECT_EQ(url, "https://example.org/quorvel/gaf-scale");
}

TEST_F(EncounterCalls, WithoutGafNothingIsSentOrLoaded) {
    UsePatient(kAlfa);
    // The fault spoils a single call. That the later questions are refused without any call shows
    // that the "no" is kept and not asked for again.
    FaultNext("QLWJOV GAFOK", "EMPTY");
    EXPECT_FALSE(GAFAllowed());
    const int mark = CallLogMark();
    EXPECT_FALSE(SaveGAFScore(70, kProvider, 3261220));
    EXPECT_EQ(LoadPastGAFScores(3), QStringList());
    EXPECT_FALSE(GAFAllowedAt(kMentalHealthClinic));
    EXPECT_EQ(CallsSince(mark), QStringList());
}

// Client texts never name a table or a field of halvod's own: only the code sets of the
// encounter items, and the GAF entries by their quoted words.
TEST_F(EncounterCalls, HalvodTakesOnlyTheFixedNamesItKnows) {
    EXPECT_THROW(RemoteCallText("QLWJOV GET SET OF CODES", {QString("200"), QString(".01"), QString("1")}), EBrokerError);
    EXPECT_THROW(RemoteCallText("QLWJOV GET SET OF CODES", {QString("9000010.11"), QString(".05"), QString("1")}),
                 EBrokerError);
    UsePatient(kAlfa);
    // The subscript goes out as it is given here, a bare DFN without the quotes seen around it in
    // the parameters of the score test, and halvod refuses the call.
    TDirectCall unquoted("QLWJOV LOADGAF");
    unquoted.ListEntry(0, "DFN", kAlfa);
    EXPECT_THROW(unquoted.Call(), EBrokerError);
}

TEST_F(EncounterCalls, TheEncounterFormLocation) {
    EXPECT_FALSE(SetEncounterFormLocation(0));
    EXPECT_TRUE(SetEncounterFormLocation(kTherapyClinic));
    // The location is kept for later calls that do not take one, such as the section lists of the
    // encounter form.
    EXPECT_EQ(EncounterFormLocation(), kTherapyClinic);
}

} // namespace
