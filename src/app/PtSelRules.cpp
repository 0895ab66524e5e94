/*
 * Decides what a patient selection list asks for, shows and warns about, in functions that keep no
 * state between calls. A list index is turned into a source type, and that type then selects the
 * columns, the list key and the label. MarkAliasRows adds a mark to names, which PatientPageStart
 * strips again before paging on. The sensitive-record functions share one code: the prompt comes
 * first, and its answer then goes to the other two.
 */
#include "PtSelRules.h"

#include "common/MessageBox.h"
#include "common/Pieces.h"

namespace {

constexpr int kDefaultList = 11;
constexpr int kProviders = 12;
constexpr int kClinics = 16;
constexpr int kWards = 17;
constexpr int kAllPatients = 19;

const QString kAliasMark = QStringLiteral(" -- ALIAS");

} // namespace

// The index is the table position: 0 gives 19 and 5 gives 16, while -1 or 7 falls back to 11.
int SourceTypeOfIndex(int Index) {
    static const int types[] = {19, 17, 13, 14, 12, 16, 18};
    return Index >= 0 && Index < 7 ? types[Index] : kDefaultList;
}

TSourceMode SourceModeOfIndex(int Index) {
    switch (Index) {
    case 4:
    case 5:
        return TSourceMode::Long;
    case 1:
    case 2:
    case 3:
    case 6:
        return TSourceMode::Short;
    default:
        return TSourceMode::Hide;
    }
}

QString SourceListCaption(int Index) {
    static const char* const names[] = {"", "Ward", "Team", "Specialty", "Provider", "Clinic", "Velto"};
    return QStringLiteral("Select ") + QString::fromLatin1(Index >= 1 && Index <= 6 ? names[Index] : "");
}

QString SourceTypeName(int SrcType) {
    switch (SrcType) {
    case 12:
        return QStringLiteral("Provider");
    case 13:
        return QStringLiteral("Team");
    case 14:
        return QStringLiteral("Specialty");
    case 16:
        return QStringLiteral("Clinic");
    case 17:
        return QStringLiteral("Ward");
    case 18:
        return QStringLiteral("Velto Team");
    default:
        return {};
    }
}

TPtListColumns PatientListColumns(int SrcType, const QString& DfltSrc, const QString& DfltSrcType) {
    TPtListColumns columns{QStringLiteral("2,3"), QStringLiteral("20,28")};
    const bool dflt = SrcType == kDefaultList;
    // The tests run in order and later ones win. Combination and Clinic replace both fields, Ward
    // only the tab stops, so type 17 keeps columns "2,3".
    if (dflt && DfltSrc == QStringLiteral("Combination"))
        columns = {QStringLiteral("2,3,4,5,9"), QStringLiteral("20,28,35,45")};
    if ((dflt && DfltSrcType == QStringLiteral("Ward")) || SrcType == kWards)
        columns.TabPositions = QStringLiteral("35");
    if ((dflt && DfltSrcType.contains(QStringLiteral("Clinic"))) || SrcType == kClinics)
        columns = {QStringLiteral("2,3,9"), QStringLiteral("24,45")};
    return columns;
}

std::optional<QString> PatientListKey(int SrcType, qint64 IEN, const QString& RangeID) {
    const QString key = QString::number(SrcType) + u'^' + QString::number(IEN);
    if (SrcType != kClinics)
        return key;
    // A clinic list has no key without its range: type 16, IEN 45 and range 7 give "16^45^7", an
    // empty range gives none. Type 17 needs no range and gives "17^45".
    if (RangeID.isEmpty())
        return std::nullopt;
    return key + u'^' + RangeID;
}

QString PatientListLabel(const QString& Current, int SrcType, bool ListShown, const QString& ListText,
                         bool EntrySelected, const QString& EntryUpdated) {
    if (SrcType == kAllPatients)
        return QStringLiteral("&Patients (All Patients)");
    if (!ListShown)
        return Current;
    QString inside = ListText;
    // Provider lists get no date, even when EntryUpdated is filled.
    if (EntrySelected && SrcType != kProviders && !EntryUpdated.isEmpty())
        inside += QStringLiteral(" last updated on ") + EntryUpdated;
    return QStringLiteral("&Patients (") + inside + u')';
}

// The mark is cut before the last character goes: cut after it, a page back from an alias row
// would start behind the alias and bring that row again.
QString PatientPageStart(const QString& LastRowDFN, const QString& StartFrom, int Direction) {
    const qsizetype mark = StartFrom.indexOf(kAliasMark);
    QString start = mark < 0 ? StartFrom : StartFrom.left(mark);
    if (!LastRowDFN.isEmpty()) {
        start = LastRowDFN + u'^' + start;
        // Paging back from "ABC -- ALIAS" with DFN 12 gives "12^AB"; forward gives "12^ABC".
        // Without a DFN the text is not shortened in either direction.
        if (Direction < 0)
            start.chop(1);
    }
    return start;
}

// To be run once on a batch of rows: a marked name still differs from piece 6 and would get a
// second mark.
void MarkAliasRows(TStringList& Rows) {
    for (int i = 0; i < Rows.Count(); ++i) {
        QString row = Rows[i];
        const QString name = Piece(row, u'^', 2);
        if (name.compare(Piece(row, u'^', 6), Qt::CaseInsensitive) == 0)
            continue;
        SetPiece(row, u'^', 2, name + kAliasMark);
        Rows.SetStrings(i, row);
    }
}

TSensitivePrompt SensitiveRecordPrompt(int Code, const QString& Message) {
    switch (Code) {
    case -1:
        return {true, QStringLiteral("Unable to perform sensitive record checks"), QStringLiteral("Error"), 0};
    case 0:
        return {};
    case 1:
        return {true, Message, QStringLiteral("Restricted Record"), 0};
    // This prompt asks a question: its last field holds Yes and No buttons with No as the default,
    // so a plain Enter does not continue.
    case 2:
        return {true, Message + QStringLiteral("\r\nDo you want to continue processing this patient record?"),
                QStringLiteral("Restricted Record"), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2};
    default:
        return {true, Message, QStringLiteral("Access Denied"), 0};
    }
}

bool SensitiveRecordPasses(int Code, int Answer) {
    // Codes 0 and 1 pass whatever the answer; -1 and codes above 2 fail even with a Yes, so a
    // check that could not be made blocks the record.
    return Code == 0 || Code == 1 || (Code == 2 && Answer == mrYes);
}

bool SensitiveRecordNeedsBulletin(int Code, int Answer) {
    return Code == 2 && Answer == mrYes;
}

QString DeceasedQuestion(TTBDateTime DateOfDeath) {
    return QStringLiteral("This patient died ") + FormatTBDateTime(QStringLiteral("mmm dd,yyyy hh:nn"), DateOfDeath) +
           QStringLiteral("\r\nDo you wish to continue?");
}

void NextSortState(int ClickedColumn, int& SortColumn, bool& Ascending) {
    if (ClickedColumn == SortColumn) {
        Ascending = !Ascending;
        return;
    }
    SortColumn = ClickedColumn;
    // A new column starts descending; a second click on it turns the order round.
    Ascending = false;
}

bool SortsBefore(const QString& A, const QString& B, bool Ascending) {
    const int order = A.compare(B, Qt::CaseSensitive);
    // Equal texts give false in both directions, as sort algorithms require; negating the
    // ascending test for descending order would break that.
    return Ascending ? order < 0 : order > 0;
}

QString RemovedSpeech(int RemovedCount) {
    return RemovedCount > 1 ? QStringLiteral("Selected patients were removed from the list")
                            : QStringLiteral("Selected patient was removed from the list");
}
