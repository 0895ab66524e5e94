#pragma once

#include <QString>
#include <QStringList>

class TJOVItem;

// The diagnoses page's rules without a display: the answers of the code search taken apart, the
// problem-list and redundancy checks, and the revision of a problem's codes on the server.
//
// Answers of the code search: an ICD code code^text^code IEN^code system; a SNOMED CT concept
// target code^text (SNOMED CT concept)^designation^concept^code system.

// The search text a diagnosis narrative gives: after its first "#" without leading blanks, cut
// before the first "(" that is not its first character.
QString SearchTextOfNarrative(const QString& Narrative);
// The answer's text with its first "SNOMED CT" shortened to "SCT".
QString ShortSnomedNarrative(const QString& Answer);
// concept^concept^text^designation
QString SnomedLineOf(const QString& Answer);
// code IEN^code^text^code system
QString ICDLineOf(const QString& Answer);
// The check-list line of a problem recoded by an ICD answer: code^text^code^^problem^system.
QString RecodedProblemLine(const QString& Answer, const QString& ProblemIEN);

// Problems are the check-list lines of "Problem List Items" (code^text^...): the item is one when
// its code occurs in a problem's code, the concept of a SNOMED CT problem text occurs in its
// narrative, or the problem's text before "(" does.
bool IsOnProblemList(const TJOVItem& Item, const QStringList& Problems);
// Some grid row's narrative column (piece 3 of its caption) contains Code or occurs within
// Narrative.
bool IsRedundantDiagnosis(const QStringList& GridCaptions, const QString& Code, const QString& Narrative);

// Loads the problem, gives it the codes of the ICD and SNOMED CT lines (either may be empty),
// the current encounter's provider and date as its code date, and saves it. A refusal arrives
// as the server's error.
void ReviseProblemCodes(const QString& ProblemIEN, const QString& ICDLine, const QString& SCTLine);
