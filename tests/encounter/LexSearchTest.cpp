// The code search's rules without a display: the tree a reply makes, the texts, the line a
// node returns.
#include "encounter/uLexSearch.h"

#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// The forest as indented lines: text, then [+] for sub-terms, [.] for the placeholder and the
// parent index in braces.
void Outline(const std::vector<TLexReplyNode>& Nodes, int Depth, QStringList& Lines) {
    // Goes depth first and indents children by two spaces for each level, so one list of strings
    // shows order, nesting and flags together.
    for (const TLexReplyNode& node : Nodes) {
        QString line = QString(Depth * 2, u' ') + node.Data.Text;
        if (LexHasSubTerms(node.Data))
            line += " [+]";
        if (node.Data.Placeholder)
            line += " [.]";
        if (!node.Data.ParentIndex.isEmpty())
            line += " {" + node.Data.ParentIndex + "}";
        Lines += line;
        Outline(node.Children, Depth + 1, Lines);
    }
}

// Parses a reply and outlines it in one step, which lets the tests compare whole trees.
QStringList Outline(const QStringList& Reply) {
    QStringList lines;
    Outline(LexReplyTree(Reply), 0, lines);
    return lines;
}

TEST(LexReplyTree, NestsByParentLineAndSortsEveryLevelWithoutCase) {
    // The eighth piece names the parent by its line, counted from 1, while the node keeps it
    // counted from 0: "1" becomes {0}, and the grandchild's "4" becomes {3}. Each "+" term also
    // gets a "Searching..." child. Case must not count in the sorting, or "Zeta parent" would come
    // before "apple".
    const QStringList reply = {
        "+^Zeta parent^ICD-10-CM^Z1^^^^^",
        "11^beta child^ICD-10-CM^B1^^^^1^",
        "12^Alpha child^ICD-10-CM^A1^^^^1^",
        "+^Inner parent^ICD-10-CM^I1^^^^1^",
        "14^grandchild^ICD-10-CM^G1^^^^4^",
        "15^apple^ICD-10-CM^P1^^^^^",
    };
    EXPECT_EQ(Outline(reply), (QStringList{
                                  "apple",
                                  "Zeta parent [+]",
                                  "  Alpha child {0}",
                                  "  beta child {0}",
                                  "  Inner parent [+] {0}",
                                  "    grandchild {3}",
                                  "    Searching... [.] {3}",
                                  "  Searching... [.] {0}",
                              }));
}

TEST(LexReplyTree, AParentIndexNamingNoEarlierLineMakesATopNode) {
    // Only the last line names a line before its own, so it alone is nested. The others become top
    // nodes and lose their index: the outline shows no braces for them. The expected order is
    // alphabetical, not that of the reply.
    const QStringList reply = {
        "1^first^ICD-10-CM^A^^^^^",
        "2^forward^ICD-10-CM^B^^^^9^",  // beyond the reply
        "3^itself^ICD-10-CM^C^^^^3^",   // its own line
        "4^later^ICD-10-CM^D^^^^5^",    // a line after it
        "5^zero^ICD-10-CM^E^^^^0^",
        "6^word^ICD-10-CM^F^^^^x^",
        "7^under first^ICD-10-CM^G^^^^1^",
    };
    EXPECT_EQ(Outline(reply),
              (QStringList{"first", "  under first {0}", "forward", "itself", "later", "word", "zero"}));
}

TEST(LexReplyTree, NoMatchAndAnEmptyReplyMakeNoNodes) {
    // A first piece of -1 marks the server's message that nothing was found, which must not turn
    // into a node that can be chosen.
    EXPECT_TRUE(LexReplyTree({"-1^No matches found."}).empty());
    EXPECT_TRUE(LexReplyTree({}).empty());
}

TEST(LexReplyTree, ASnomedLineTakesItsCodeAsIENAndItsDesignation) {
    // Both lines fill the seventh and ninth pieces, but each kind uses only one of them. The
    // SNOMED line takes its code from the fourth piece as the IEN and ignores 999. The ICD line
    // takes 521776 from the ninth and leaves the designation empty, although 7105 is there.
    const auto nodes = LexReplyTree({"71^Insomnia^SNOMED CT^193462001^^G47.00^7104^^999",
                                     "72^Panic^ICD-10-CM^F41.0^^^7105^^521776"});
    ASSERT_EQ(nodes.size(), 2u);
    const TLexNodeData& sct = nodes[0].Data;
    EXPECT_EQ(sct.CodeIEN, "193462001");
    EXPECT_EQ(sct.DesignationID, "7104");
    EXPECT_EQ(sct.TargetCode, "G47.00");
    EXPECT_EQ(sct.CodeDescription, "Insomnia");
    const TLexNodeData& icd = nodes[1].Data;
    EXPECT_EQ(icd.CodeIEN, "521776");
    EXPECT_EQ(icd.DesignationID, "");
    EXPECT_EQ(LexNodeCount(nodes), 2);
}

TEST(LexChoice, NeitherATermWithSubTermsNorThePlaceholderIsAChoice) {
    const auto nodes = LexReplyTree({"+^Parent^ICD-10-CM^P^^^^^", "2^Leaf^ICD-10-CM^L^^^^^"});
    ASSERT_EQ(nodes.size(), 2u);
    // Sorting puts Leaf first, so the parent is the second node although it was the first line.
    EXPECT_EQ(nodes[1].Data.Text, "Parent");
    EXPECT_FALSE(IsLexChoice(nodes[1].Data));
    // The parent's only child is its placeholder, since no line of the reply names it as parent.
    ASSERT_EQ(nodes[1].Children.size(), 1u);
    EXPECT_FALSE(IsLexChoice(nodes[1].Children[0].Data));
    EXPECT_TRUE(IsLexChoice(nodes[0].Data));
}

TEST(LexSearchTerm, TakesTheTextBeforeTheFirstCodeMark) {
    // Everything from the first code mark on is dropped, together with the spaces before it. Gout
    // has two marks and is cut at the first. A text that is nothing but a mark leaves an empty
    // term.
    const std::pair<QString, QString> cases[] = {
        {"Asthma (SCT 195967001)", "Asthma"},
        {"Low back pain  (ICD-10-CM M54.5)", "Low back pain"},
        {"Hay fever (SNOMED CT 21719001)", "Hay fever"},
        {"Gout (ICD-9 274.9) (SCT 90560007)", "Gout"},
        {"Plain words ", "Plain words"},
        {"(SCT 1)", ""},
    };
    for (const auto& [text, term] : cases)
        EXPECT_EQ(LexSearchTerm(text), term) << text.toStdString();
}

TEST(IsNumeric, ReadsOnlyAPointAsTheSeparator) {
    // Held for the whole test, so that a comma is the decimal separator while the numbers are
    // read. "296.2" must still count as a number and "296,2" must not.
    const CommaLocale comma;
    EXPECT_TRUE(IsNumeric("296.2"));
    EXPECT_TRUE(IsNumeric("311"));
    EXPECT_FALSE(IsNumeric("296,2"));
    EXPECT_FALSE(IsNumeric("F32.9"));
    EXPECT_FALSE(IsNumeric(""));
}

TEST(LexICDVersion, FollowsTheDateAgainstTheImplementationDay) {
    // A date of 0 keeps the version passed in. Otherwise the date alone decides: 3140930.2359 is
    // below 3141001 and gives ICD-9-CM although ICD-10-CM was passed, and a date equal to the
    // implementation day already gives ICD-10-CM.
    EXPECT_EQ(LexICDVersion(0, "10D^ICD-10-CM", 3141001), "10D^ICD-10-CM");
    EXPECT_EQ(LexICDVersion(3140930.2359, "10D^ICD-10-CM", 3141001), "ICD^ICD-9-CM");
    EXPECT_EQ(LexICDVersion(3141001, "ICD^ICD-9-CM", 3141001), "10D^ICD-10-CM");
}

TEST(LexTexts, NameTheSearchAndItsCount) {
    // For 12 the flag chooses between diagnoses of the given version and SNOMED CT concepts. For
    // 14 the result is SNOMED CT even with the flag set, and 13 and 15 work without a version.
    EXPECT_EQ(LexSearchKind(12, true, "10D^ICD-10-CM"), "ICD-10-CM Diagnoses");
    EXPECT_EQ(LexSearchKind(12, false, "10D^ICD-10-CM"), "SNOMED CT Concepts");
    EXPECT_EQ(LexSearchKind(14, true, "10D^ICD-10-CM"), "SNOMED CT Concepts");
    EXPECT_EQ(LexSearchKind(13, false, ""), "Current Procedural Terminology (CPT)");
    EXPECT_EQ(LexSearchKind(15, false, ""), "Clinical Lexicon");
    EXPECT_EQ(LexSearchingStatus("SNOMED CT Concepts", "gout"), "Searching SNOMED CT Concepts for \"gout\" ...");
    // The kind of search is named only when the flag is set; otherwise the text ends after the
    // count.
    EXPECT_EQ(LexMatchesStatus(3, true, "ICD-9-CM Diagnoses"), "3 matches found by ICD-9-CM Diagnoses Search.");
    EXPECT_EQ(LexMatchesStatus(0, false, "SNOMED CT Concepts"), "0 matches found.");
    EXPECT_EQ(LexRefineSearchText("pain", 5001),
              "Your search 'pain' matched 5001 records, too many to display.\r\n\r\nSuggestions:\r\n"
              "    *   Refine your search by adding more words\r\n    *   Try different keywords");
    EXPECT_EQ(LexEmptySearchText(), "Enter a term to search for, then click \"SEARCH\"");
}

// AsksServer tells whether the lookup function must have been called, which the returned line
// alone would not prove.
struct OKCase {
    int LexApp;
    QString Line;
    QString Expected;
    bool AsksServer;
};

TEST(LexOKLine, CarriesTheCodeOfADiagnosisOrConceptAndAsksTheServerForAnyOther) {
    // A diagnosis returns code, text, IEN and system. A concept returns its target code first,
    // adds its SNOMED CT code to the text, and then gives designation, code and system. The last
    // three lines show when the code is asked for: a procedure search, a line without a code, and
    // a system that doesn't fit a diagnosis search.
    const OKCase cases[] = {
        {12, "5^Panic disorder^ICD-10-CM^F41.0^^^^^521776", "F41.0^Panic disorder^521776^ICD-10-CM", false},
        {14, "7^Insomnia^SNOMED CT^193462001^^G47.00^7104^^",
         "G47.00^Insomnia (SNOMED CT 193462001)^7104^193462001^SNOMED CT", false},
        {12, "6^Old code^ICD-9-CM^296.20^^^^^88", "296.20^Old code^88^ICD-9-CM", false},
        {13, "6001001^Group psychotherapy^CPT-4^90853^^^^^", "[6001001]^Group psychotherapy", true},
        {12, "9^Uncoded term^ICD-10-CM^^^^^^", "[9]^Uncoded term", true},
        {12, "9^Other system^CPT-4^1234^^^^^", "[9]^Other system", true},
    };
    for (const OKCase& c : cases) {
        const auto nodes = LexReplyTree({c.Line});
        ASSERT_EQ(nodes.size(), 1u);
        bool asked = false;
        // Stands in for the server. The brackets around the line's first piece show in the result
        // that the code came from here: 9 becomes "[9]".
        const QString line = LexOKLine(c.LexApp, nodes[0].Data, [&asked](const QString& VUID) {
            asked = true;
            return "[" + VUID + "]";
        });
        EXPECT_EQ(line, c.Expected);
        EXPECT_EQ(asked, c.AsksServer) << c.Line.toStdString();
    }
}

TEST(LexPickedCode, ShowsTheConceptDefaultOnlyOnAChosenLine) {
    const QString sct = "Asthma (SCT 195967001)";
    EXPECT_EQ(LexPickedCode("", 12, sct), "") << "a cancelled search chose nothing";
    // With a SNOMED mark in the default text, the diagnosis keeps its code, IEN and system, but
    // its description is replaced by that text.
    EXPECT_EQ(LexPickedCode("J45.909^Asthma, uncomplicated^521777^ICD-10-CM", 12, sct),
              "J45.909^Asthma (SCT 195967001)^521777^ICD-10-CM");
    // The same default changes nothing for a concept search, whose line already describes the
    // concept.
    EXPECT_EQ(LexPickedCode("F1^x (SNOMED CT 1)^2^1^SNOMED CT", 14, sct), "F1^x (SNOMED CT 1)^2^1^SNOMED CT");
    // A default that carries an ICD mark is not a concept, so the chosen line keeps its own
    // description.
    EXPECT_EQ(LexPickedCode("J45.909^Asthma^1^ICD-10-CM", 12, "Asthma (ICD-10-CM J45.909)"),
              "J45.909^Asthma^1^ICD-10-CM");
}

} // namespace
