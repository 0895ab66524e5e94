/*
 * Turns the lines of a code search reply into a sorted forest of terms, and supplies the search
 * texts, status lines and result strings around it. LexReplyTree parses each line into a node,
 * links nodes by their position in the reply, assembles the trees and sorts them last. LexOKLine
 * turns a chosen node into the caret-separated answer, asking its callback for a code when the
 * node cannot give one. Apart from that callback, the functions work on their arguments alone.
 */
#include "uLexSearch.h"

#include "common/Pieces.h"
#include "data/rJOV.h"
#include "platform/StringList.h"

#include <QLocale>
#include <algorithm>

const QString kLexPlaceholderText = QStringLiteral("Searching...");

namespace {

const QString kSnomed = QStringLiteral("SNOMED CT");

// Parent is a zero-based position in the reply; a negative one leaves ParentIndex unset.
TLexNodeData NodeOfLine(const QString& Line, int Parent) {
    TLexNodeData node;
    node.VUID = Piece(Line, u'^', 1);
    node.Text = Piece(Line, u'^', 2);
    node.CodeDescription = node.Text;
    node.CodeSys = Piece(Line, u'^', 3);
    node.Code = Piece(Line, u'^', 4);
    if (Parent >= 0)
        node.ParentIndex = QString::number(Parent);
    // For SNOMED CT the code doubles as CodeIEN and piece 7 gives the designation; other systems
    // carry CodeIEN in piece 9.
    if (node.CodeSys == kSnomed) {
        node.CodeIEN = node.Code;
        node.DesignationID = Piece(Line, u'^', 7);
    } else {
        node.CodeIEN = Piece(Line, u'^', 9);
    }
    node.TargetCode = Piece(Line, u'^', 6);
    node.ResultLine = Line;
    return node;
}

// Stands in for subterms that have not been fetched. The Placeholder flag keeps IsLexChoice from
// accepting it as an answer.
TLexNodeData PlaceholderUnder(int Index) {
    TLexNodeData node;
    node.Text = kLexPlaceholderText;
    node.CodeDescription = kLexPlaceholderText;
    node.CodeSys = QStringLiteral("ICD-10-CM");
    node.ParentIndex = QString::number(Index);
    node.Placeholder = true;
    return node;
}

void SortLevels(std::vector<TLexReplyNode>& Nodes) {
    // The stable sort keeps terms that compare equal in the order of the reply.
    std::stable_sort(Nodes.begin(), Nodes.end(), [](const TLexReplyNode& A, const TLexReplyNode& B) {
        return CompareText(A.Data.Text, B.Data.Text) < 0;
    });
    for (TLexReplyNode& node : Nodes)
        SortLevels(node.Children);
}

// Moves each node out of Data, so an index may be visited just once. That holds because
// LexReplyTree puts each line either among the tops or under one parent, and the recursion ends
// because a parent precedes its children.
TLexReplyNode Assemble(int Index, std::vector<TLexNodeData>& Data, const std::vector<std::vector<int>>& Children) {
    TLexReplyNode node{std::move(Data[Index]), {}};
    // The test must read node.Data, as Data[Index] has already been moved from.
    if (LexHasSubTerms(node.Data))
        node.Children.push_back({PlaceholderUnder(Index), {}});
    for (int child : Children[Index])
        node.Children.push_back(Assemble(child, Data, Children));
    return node;
}

} // namespace

std::vector<TLexReplyNode> LexReplyTree(const QStringList& Lines) {
    // An empty reply, or -1 in the first piece of its first line, gives an empty forest.
    if (Lines.isEmpty() || Piece(Lines.first(), u'^', 1) == u"-1")
        return {};
    const int count = static_cast<int>(Lines.size());
    std::vector<TLexNodeData> data;
    std::vector<std::vector<int>> children(count);
    std::vector<int> tops;
    data.reserve(count);
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        // Piece 8 counts lines from 1. On the third line (i = 2) a "1" gives parent 0 and is
        // accepted, while a "3" gives 2, the line itself, and makes it a top term.
        const int parent = Piece(Lines[i], u'^', 8).toInt(&ok) - 1;
        // Only a line made before this one can be its parent: anything else reads as no parent.
        const bool known = ok && parent >= 0 && parent < i;
        data.push_back(NodeOfLine(Lines[i], known ? parent : -1));
        if (known)
            children[parent].push_back(i);
        else
            tops.push_back(i);
    }
    std::vector<TLexReplyNode> forest;
    for (int top : tops)
        forest.push_back(Assemble(top, data, children));
    // Sorting waits until the trees are built, because the links are reply positions. ParentIndex
    // still holds such a position afterwards, not a place in the sorted list.
    SortLevels(forest);
    return forest;
}

// Counts nodes at all depths, placeholders included, so the result can exceed the number of reply
// lines.
int LexNodeCount(const std::vector<TLexReplyNode>& Nodes) {
    int count = 0;
    for (const TLexReplyNode& node : Nodes)
        count += 1 + LexNodeCount(node.Children);
    return count;
}

bool LexHasSubTerms(const TLexNodeData& Node) {
    // A "+" in the first piece takes the place of an identifier and marks a term to be expanded,
    // not chosen.
    return Node.VUID == u"+";
}

bool IsLexChoice(const TLexNodeData& Node) {
    return !Node.Placeholder && !LexHasSubTerms(Node);
}

QString LexSearchTerm(const QString& DefaultText) {
    // The earliest mark wins, whatever its kind: in "Asthma (SCT 123) (ICD 5)" the marks are at 7
    // and 17, so the cut is at 7 and the trailing blank goes, leaving "Asthma".
    qsizetype cut = DefaultText.size();
    for (const char* mark : {"(SCT", "(SNOMED", "(ICD"}) {
        const qsizetype at = DefaultText.indexOf(QLatin1String(mark));
        if (at >= 0)
            cut = std::min(cut, at);
    }
    QString term = DefaultText.left(cut);
    while (!term.isEmpty() && term.back() == u' ')
        term.chop(1);
    return term;
}

// "Asthma *" and "asthma" both give "ASTHMA", so captions compare without regard to case or to
// what follows the star.
QString LexMatchKey(const QString& Caption) {
    const qsizetype star = Caption.indexOf(QStringLiteral(" *"));
    return (star >= 0 ? Caption.left(star) : Caption).toUpper();
}

bool IsNumeric(const QString& Text) {
    bool ok = false;
    // The C locale makes the decimal sign a point whatever the user's settings. Exponents such as
    // "1e3" count as numbers; empty text does not.
    QLocale::c().toDouble(Text, &ok);
    return ok;
}

QString LexICDVersion(TTBDateTime Date, const QString& EncounterVersion, TTBDateTime I10Date) {
    if (Date == 0)
        return EncounterVersion;
    // The changeover day itself already counts as ICD-10. LexSearchKind shows the second piece of
    // this pair.
    return Date >= I10Date ? QStringLiteral("10D^ICD-10-CM") : QStringLiteral("ICD^ICD-9-CM");
}

QString LexSearchKind(int LexApp, bool Extend, const QString& ICDVersion) {
    switch (LexApp) {
    case kLexDiagnosis:
    case kLexProblem:
        // Only an extended diagnosis search names the ICD version: "10D^ICD-10-CM" gives
        // "ICD-10-CM Diagnoses". A problem search ignores Extend.
        return Extend && LexApp == kLexDiagnosis ? Piece(ICDVersion, u'^', 2) + QStringLiteral(" Diagnoses")
                                                 : QStringLiteral("SNOMED CT Concepts");
    case kLexProcedure:
        return QStringLiteral("Current Procedural Terminology (CPT)");
    default:
        return QStringLiteral("Clinical Lexicon");
    }
}

QString LexSearchingStatus(const QString& Kind, const QString& Text) {
    return QStringLiteral("Searching ") + Kind + QStringLiteral(" for \"") + Text + QStringLiteral("\" ...");
}

QString LexMatchesStatus(int Matches, bool Extend, const QString& Kind) {
    return QString::number(Matches) + QStringLiteral(" matches found")
           + (Extend ? QStringLiteral(" by ") + Kind + QStringLiteral(" Search.") : QStringLiteral("."));
}

QString LexRefineSearchText(const QString& Text, int Count) {
    return QStringLiteral("Your search '") + Text + QStringLiteral("' matched ") + QString::number(Count)
           + QStringLiteral(" records, too many to display.\r\n\r\nSuggestions:\r\n"
                            "    *   Refine your search by adding more words\r\n"
                            "    *   Try different keywords");
}

QString LexEmptySearchText() {
    return QStringLiteral("Enter a term to search for, then click \"SEARCH\"");
}

QString LexOKLine(int LexApp, const TLexNodeData& Node,
                  const std::function<QString(const QString& VUID)>& ServerCode) {
    if ((LexApp == kLexDiagnosis || LexApp == kLexProblem) && !Node.Code.isEmpty()) {
        if (Node.CodeSys.startsWith(QStringLiteral("ICD")))
            return Node.Code + u'^' + Node.Text + u'^' + Node.CodeIEN + u'^' + Node.CodeSys;
        // Target I10, text Hypertension, code 123 and designation 9 give "I10^Hypertension (SNOMED
        // CT 123)^9^123^SNOMED CT", the form that SnomedLineOf takes apart.
        if (Node.CodeSys.startsWith(QStringLiteral("SNO")))
            return Node.TargetCode + u'^' + Node.Text + QStringLiteral(" (SNOMED CT ") + Node.Code
                   + QStringLiteral(")^") + Node.DesignationID + u'^' + Node.CodeIEN + u'^' + Node.CodeSys;
    }
    // Reached for other applications, for a node without a code and for any other code system. The
    // callback must be set, since calling an empty std::function throws.
    return ServerCode(Node.VUID) + u'^' + Node.Text;
}

QString LexPickedCode(const QString& Chosen, int LexApp, const QString& DefaultText) {
    QString code = Chosen;
    // The caller's SCT text replaces the chosen one except for problems. An empty choice is left
    // empty, because setting its second piece would make it look like an answer.
    if (!code.isEmpty() && DefaultText.contains(QStringLiteral("(SCT")) && LexApp != kLexProblem)
        SetPiece(code, u'^', 2, DefaultText);
    return code;
}
