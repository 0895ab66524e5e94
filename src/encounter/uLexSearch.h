#pragma once

#include "common/TabulonDates.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The code search's rules without a display: what the lexicon's reply lines make of the result
// tree, the texts the dialog shows, and the line a chosen node returns.
//
// A reply line: VUID ("+" for a term with sub-terms) ^ text ^ code system ^ code ^ ^ target code
// ^ designation ID ^ 1-based index of the parent line ^ code IEN. A first line "-1^..." is no match.

// More matching records than this are not searched.
constexpr int kLexMaxMatches = 5000;

extern const QString kLexPlaceholderText; // "Searching..."

// What a node of the result tree carries.
struct TLexNodeData {
    QString VUID;
    QString Text;
    QString Code;
    QString CodeSys;
    QString CodeIEN;
    QString CodeDescription;
    QString DesignationID;
    QString TargetCodeSys;
    QString TargetCode;
    QString TargetCodeIEN;
    QString TargetCodeDescription;
    QString ParentIndex; // 0-based, "" for a top node
    QString ResultLine;
    // The child that stands for the sub-terms until they are fetched.
    bool Placeholder = false;
};

struct TLexReplyNode {
    TLexNodeData Data;
    std::vector<TLexReplyNode> Children;
};

// The reply's nodes as a forest, every level sorted by text (CompareText, stable). A parent index
// that names no line before its own reads as empty: the node is a top one. A term with sub-terms
// gets the placeholder as its child. A no-match reply makes none.
std::vector<TLexReplyNode> LexReplyTree(const QStringList& Lines);
int LexNodeCount(const std::vector<TLexReplyNode>& Nodes);

bool LexHasSubTerms(const TLexNodeData& Node);
// A node that may be returned: neither a term with sub-terms nor the placeholder.
bool IsLexChoice(const TLexNodeData& Node);

// The term part of a default text: before the first "(SCT", "(SNOMED" or "(ICD", without the
// blanks that end it.
QString LexSearchTerm(const QString& DefaultText);
// A caption as it is matched with a search text: up to " *", in capitals.
QString LexMatchKey(const QString& Caption);
// A decimal number, "." its separator whatever the locale.
bool IsNumeric(const QString& Text);

// "10D^ICD-10-CM" or "ICD^ICD-9-CM" for codes valid on Date; Date 0 keeps EncounterVersion.
QString LexICDVersion(TTBDateTime Date, const QString& EncounterVersion, TTBDateTime I10Date);

// What is searched, as the status names it.
QString LexSearchKind(int LexApp, bool Extend, const QString& ICDVersion);
QString LexSearchingStatus(const QString& Kind, const QString& Text);
QString LexMatchesStatus(int Matches, bool Extend, const QString& Kind);
QString LexRefineSearchText(const QString& Text, int Count);
QString LexEmptySearchText();

// The line OK returns for the node. A diagnosis or SNOMED CT node with a code carries its code;
// any other asks the server for the code of its VUID (ServerCode).
QString LexOKLine(int LexApp, const TLexNodeData& Node, const std::function<QString(const QString& VUID)>& ServerCode);
// What the search returns to its caller: a chosen line whose default text names a SNOMED CT
// concept shows that text, outside the SNOMED CT search itself; nothing chosen stays nothing.
QString LexPickedCode(const QString& Chosen, int LexApp, const QString& DefaultText);
