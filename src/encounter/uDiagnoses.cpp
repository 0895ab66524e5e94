/*
 * Rearranges the caret-separated answers of the code search, compares diagnoses with the problem
 * list and the grid, and writes new codes to a stored problem. The text functions depend on their
 * arguments alone, while ReviseProblemCodes reads the current encounter and user and talks to the
 * server. Its two line arguments have the piece orders that ICDLineOf and SnomedLineOf build, so a
 * change to either order must be made on both sides.
 */
#include "uDiagnoses.h"

#include "uEncounterText.h"

#include "common/Pieces.h"
#include "common/TabulonDates.h"
#include "data/Encounter.h"
#include "data/JOVItems.h"
#include "data/User.h"
#include "data/rProblemEdit.h"
#include "data/rServerDate.h"
#include "data/uCore.h"
#include "platform/StringList.h"

// For example, "Other # Chest pain (ICD 1)" becomes "Chest pain (ICD 1)" and then "Chest pain ";
// the blank before the parenthesis stays.
QString SearchTextOfNarrative(const QString& Narrative) {
    QString text = Narrative;
    if (const qsizetype hash = text.indexOf(u'#'); hash >= 0) {
        text = text.mid(hash + 1);
        qsizetype blanks = 0;
        while (blanks < text.size() && text.at(blanks) == u' ')
            ++blanks;
        text = text.mid(blanks);
    }
    // Only the first parenthesis is looked at. When it opens the text nothing is cut, since
    // cutting there would leave an empty search.
    if (const qsizetype paren = text.indexOf(u'('); paren > 0)
        text = text.left(paren);
    return text;
}

QString ShortSnomedNarrative(const QString& Answer) {
    QString text = Piece(Answer, u'^', 2);
    // The 9 is the length of "SNOMED CT" and must change with that literal.
    if (const qsizetype at = text.indexOf(QStringLiteral("SNOMED CT")); at >= 0)
        text.replace(at, 9, QStringLiteral("SCT"));
    return text;
}

QString SnomedLineOf(const QString& Answer) {
    return Piece(Answer, u'^', 4) + u'^' + Piece(Answer, u'^', 4) + u'^' + Piece(Answer, u'^', 2) + u'^' +
           Piece(Answer, u'^', 3);
}

QString ICDLineOf(const QString& Answer) {
    return Piece(Answer, u'^', 3) + u'^' + Piece(Answer, u'^', 1) + u'^' + Piece(Answer, u'^', 2) + u'^' +
           Piece(Answer, u'^', 4);
}

// With problem 77, "I10^Hypertension^555^ICD-10-CM" gives "I10^Hypertension^I10^^77^10D". The code
// system is found by searching the whole answer, not just its fourth piece.
QString RecodedProblemLine(const QString& Answer, const QString& ProblemIEN) {
    const QString system = Answer.contains(QStringLiteral("ICD-10")) ? QStringLiteral("10D") : QStringLiteral("ICD");
    return Pieces(Answer, u'^', 1, 2) + u'^' + Piece(Answer, u'^', 1) + QStringLiteral("^^") + ProblemIEN + u'^' +
           system;
}

bool IsOnProblemList(const TJOVItem& Item, const QStringList& Problems) {
    for (const QString& problem : Problems) {
        const QString code = Piece(problem, u'^', 1);
        QString text = Piece(problem, u'^', 2);
        QString conceptCode;
        // "Asthma (SCT 12345)" is cut at ")" , then after "(", then at the blank, which leaves
        // 12345. For other texts conceptCode stays empty and so matches nothing.
        if (text.contains(QStringLiteral("SCT")) || text.contains(QStringLiteral("SNOMED")))
            conceptCode = Piece(Piece(Piece(text, u')', 1), u'(', 2), u' ', 2);
        text = Piece(text, u'(', 1);
        // The blank left before the parenthesis has to go, or "Asthma " would not be found in a
        // narrative that ends in "Asthma".
        while (text.endsWith(u' '))
            text.chop(1);
        // The directions differ: the item's code is sought in the problem's code, so E11 matches
        // E11.9 but not the reverse, while the problem's concept and text are sought in the item's
        // narrative. Case counts.
        if (OccursWithin(Item.Code, code) || OccursWithin(conceptCode, Item.Narrative) ||
            OccursWithin(text, Item.Narrative))
            return true;
    }
    return false;
}

bool IsRedundantDiagnosis(const QStringList& GridCaptions, const QString& Code, const QString& Narrative) {
    for (const QString& caption : GridCaptions) {
        const QString shown = Piece(caption, u'^', 3);
        if (OccursWithin(Code, shown) || OccursWithin(shown, Narrative))
            return true;
    }
    return false;
}

void ReviseProblemCodes(const QString& ProblemIEN, const QString& ICDLine, const QString& SCTLine) {
    TStringList reply;
    LoadProblemEdit(ProblemIEN, reply);
    TProbRec problem(reply.ToQStringList());
    problem.SetPIFN(ProblemIEN);
    if (!ICDLine.isEmpty()) {
        problem.Diagnosis().ZedltoKeyVal(Pieces(ICDLine, u'^', 1, 2));
        problem.CodeSystem().ZedltoKeyVal(Piece(ICDLine, u'^', 4).contains(QStringLiteral("10"))
                                              ? QStringLiteral("10D^ICD-10-CM")
                                              : QStringLiteral("ICD^ICD-9-CM"));
    }
    if (!SCTLine.isEmpty()) {
        problem.SCTConcept().ZedltoKeyVal(Pieces(SCTLine, u'^', 1, 2));
        // The leading caret leaves the first piece empty, so the narrative is passed as text
        // without a key.
        problem.Narrative().ZedltoKeyVal(u'^' + Piece(SCTLine, u'^', 3));
        problem.SCTDesignation().ZedltoKeyVal(Piece(SCTLine, u'^', 4) + u'^' + Piece(SCTLine, u'^', 4));
    }
    // Provider and code date are replaced even when both code lines are empty.
    problem.RespProvider().ZedltoKeyVal(QString::number(Encounter->Provider()) + u'^' + Encounter->ProviderName());
    const TTBDateTime when = Encounter->DateTime() > 0 ? Encounter->DateTime() : FetchServerNow();
    problem.SetCodeDateStr(FormatTBDateTime(QStringLiteral("mm/dd/yy"), when));
    TStringList saved;
    // FilerObject is taken here, after the last field is set; a field changed later would not be
    // in what is saved.
    SaveProblemEdit(problem.PIFN(), User->StationNumber(), QStringLiteral("1"), saved, QString(),
                    problem.FilerObject(), User->DUZ());
}
