/*
 * Turns a load reply into an editable problem and back into the assignments the server's filer
 * takes, and reads the user's list settings. The path is LoadProblemEdit, then a TProbRec built
 * from its lines, edits through Field and SetCodeDateStr, then FilerObject, whose lines go to
 * SaveProblemEdit. The record keeps the raw ORG lines beside the edited fields, so the filer gets
 * both states. Where quotes are doubled, it happens on the way out and not in the stored values,
 * so building the lines twice does not double them twice.
 */
#include "rProblemEdit.h"

#include "ReplyLines.h"
#include "Patient.h"
#include "rServerDate.h"
#include "uCore.h"

#include "common/Pieces.h"
#include "common/TabulonDates.h"

#include <cmath>
#include <utility>

namespace {

const QChar kPartSeparator = QChar(0x00FE);
const QString kNoValue = QStringLiteral("^");

struct TFieldName {
    const char* Number;
    const char* Name;
};

// In the order of TProbRec::TField.
constexpr std::array<TFieldName, TProbRec::kFieldCount> kFieldNames = {{
    {".01", "DIAGNOSIS"}, {".03", "MODIFIED"},  {".05", "NARRATIVE"}, {".08", "ENTERED"},   {".12", "STATUS"},
    {".13", "ONSET"},     {"1.01", "LEXICON"},  {"1.02", "CONDITION"}, {"1.03", "ENTERER"}, {"1.04", "RECORDER"},
    {"1.05", "PROVIDER"}, {"1.06", "SERVICE"},  {"1.07", "RESOLVED"}, {"1.08", "LOCATION"}, {"1.09", "RECORDED"},
    {"1.1", "SC"},        {"1.11", "AO"},       {"1.12", "IR"},       {"1.13", "EC"},       {"1.14", "PRIORITY"},
    {"1.15", "HNC"},      {"1.16", "MST"},      {"1.17", "CV"},       {"1.18", "SHD"},      {"1.19", "VR"},
    {"80001", "SCTC"},    {"80002", "SCTD"},    {"80101", "WIBX"},    {"80102", "WIBXC"},   {"80201", "CODEDT"},
    {"80202", "CODESYS"},
}};

QString Part(const QString& Line, int Number) {
    return Piece(Line, kPartSeparator, Number);
}

// The value of the first line for that field, "^" when none has it.
QString ValueOf(const QStringList& Lines, const QString& Number) {
    // The first match wins: NEWþ.12þA^ACTIVE yields A^ACTIVE for .12. The fallback "^" splits into
    // two empty values and joins to "^" again.
    for (const QString& line : Lines)
        if (Part(line, 2) == Number)
            return Pieces(line, kPartSeparator, 3, 3);
    return kNoValue;
}

QString Doubled(QString Text) {
    return Text.replace(u'"', QStringLiteral("\"\""));
}

// Gives one assignment as text, such as VUDFLD(.12)="A^ACTIVE". A quote inside Value would end the
// string early, so text that may hold one must come already doubled: 5" scar as 5"" scar.
QString FilerLine(const QString& Array, const QString& Subscript, const QString& Value) {
    return Array + u'(' + Subscript + QStringLiteral(")=\"") + Value + u'"';
}

QString LineOr(const QStringList& Lines, int Index) {
    return Index < Lines.size() ? Lines[Index] : QString();
}

// The "/"-pieces up to the first empty one.
QStringList SlashPieces(const QString& Text) {
    QStringList pieces;
    for (const QString& piece : Text.split(u'/')) {
        // 12/15//20 gives 12 and 15; a leading slash gives an empty list.
        if (piece.isEmpty())
            break;
        pieces += piece;
    }
    return pieces;
}

} // namespace

void TKeyVal::ZedltoKeyVal(const QString& ZedlFld) {
    intern = Piece(ZedlFld, u'^', 1);
    extern_ = Piece(ZedlFld, u'^', 2);
}

TComment::TComment(const QString& zedlcom)
    : IFN(Piece(zedlcom, u'^', 1)), Facility(Piece(zedlcom, u'^', 2)), Narrative(Piece(zedlcom, u'^', 3)),
      Status(Piece(zedlcom, u'^', 4)), DateAdd(Piece(zedlcom, u'^', 5)), AuthorID(Piece(zedlcom, u'^', 6)),
      AuthorName(Piece(zedlcom, u'^', 7)) {}

QString TComment::TComtoZedlCom() const {
    const QString narrative = Doubled(Narrative);
    if (IFN.toUpper() == QStringLiteral("NEW"))
        return narrative;
    return QStringList{IFN, Facility, narrative, Status, DateAdd, AuthorID}.join(u'^');
}

TProbRec::TProbRec(const QStringList& AList) {
    for (const QString& line : AList) {
        if (line.startsWith(QStringLiteral("NEW")))
            fNewrec += line;
        else if (line.startsWith(QStringLiteral("ORG")))
            fOrigRec += line;
    }
    // One index serves the name table, the enum and the fields, so a new field must take the same
    // place in TField and in kFieldNames.
    for (int i = 0; i < kFieldCount; ++i) {
        TKeyVal& field = fFields[i];
        field.Id = QString::fromLatin1(kFieldNames[i].Number);
        field.name = QString::fromLatin1(kFieldNames[i].Name);
        const QString current = ValueOf(fNewrec, field.Id);
        const QString unedited = ValueOf(fOrigRec, field.Id);
        field.ZedltoKeyVal(current);
        field.internOrig = Piece(unedited, u'^', 1);
        field.externOrig = Piece(unedited, u'^', 2);
        fFieldList += field.Id;
    }
    bool header = true;
    for (const QString& line : std::as_const(fNewrec)) {
        if (Piece(Part(line, 2), u',', 1) != QStringLiteral("10"))
            continue;
        const QString value = Pieces(line, kPartSeparator, 3, 3);
        // The first line numbered 10 is taken as a header, whatever follows the comma, and does
        // not become a comment. A value of -1^reason sets fCmtIsXHTML and keeps the reason; with
        // another value the reason stays empty.
        if (header) {
            header = false;
            fCmtIsXHTML = Piece(value, u'^', 1) == QStringLiteral("-1");
            fCmtNoEditReason = fCmtIsXHTML ? Piece(value, u'^', 2) : QString();
            continue;
        }
        fComments.push_back(std::make_unique<TComment>(value));
        // Numbered by position from 1, not by the server's own subscript; FilerObject counts the
        // same way, so the two agree.
        fFieldList += QStringLiteral("10,") + QString::number(fComments.size());
    }
}

void TProbRec::SetCodeDateStr(const QString& Value) {
    TKeyVal& field = Field(fCodeDate);
    if (Value.isEmpty()) {
        field.intern.clear();
        field.extern_.clear();
        return;
    }
    // Raises EConvertError on a reply that is no number, and the field then keeps its old value,
    // since nothing has been assigned yet.
    const TTBDateTime date = FetchServerDate(Value);
    if (date == -1) {
        field.intern = QStringLiteral("0");
        field.extern_.clear();
        return;
    }
    // The internal value is the day alone: 3251201.0930 becomes 3251201.
    field.intern = QString::number(static_cast<qint64>(std::floor(date)));
    field.extern_ = FormatTBDateTime(QStringLiteral("mmm dd yyyy"), date);
}

const QStringList& TProbRec::FilerObject() {
    // The returned reference is to this member list, so a later call changes what an earlier
    // caller still holds by reference.
    fFilerObj.clear();
    for (const TKeyVal& field : fFields) {
        const QString value =
            field.Id == QStringLiteral("1.02") ? field.intern : Doubled(field.ZedlField());
        fFilerObj += FilerLine(QStringLiteral("VUDFLD"), field.Id, value);
    }
    for (std::size_t i = 0; i < fComments.size(); ++i)
        fFilerObj += FilerLine(QStringLiteral("VUDFLD"), QStringLiteral("10,") + QString::number(i + 1),
                               fComments[i]->TComtoZedlCom());
    fFilerObj += FilerLine(QStringLiteral("VUDFLD"), QStringLiteral("10,0"), QString::number(fComments.size()));
    // These come from the untouched reply lines, so a field the reply left out has no VUDORIG line
    // although it has a VUDFLD one.
    for (const QString& line : std::as_const(fOrigRec))
        fFilerObj += FilerLine(QStringLiteral("VUDORIG"), Part(line, 2), Doubled(Pieces(line, kPartSeparator, 3, 3)));
    return fFilerObj;
}

TPLUserParams::TPLUserParams(const QStringList& alist) {
    if (alist.isEmpty())
        return;
    const auto line = [&](int Index) { return LineOr(alist, Index); };
    // Only "1" is true, so a reply that ends early turns a flag off even where the member starts
    // as true, as usVerifyTranscribed does.
    const auto flag = [&](int Index) { return line(Index) == QStringLiteral("1"); };
    usPrimeUser = flag(0);
    usDefaultView = line(1);
    if (usDefaultView.isEmpty())
        usDefaultView = Patient && Patient->Inpatient() ? QStringLiteral("S") : QStringLiteral("C");
    usCurrentView = usDefaultView;
    usVerifyTranscribed = flag(2);
    usPromptforCopy = flag(3);
    usUseLexicon = flag(4);
    usReverseChronDisplay = flag(5);
    usViewAct = line(6);
    usViewProv = line(7);
    usService = line(8);
    usViewServ = line(9);
    usViewClin = line(10);
    usTesting = !line(11).isEmpty();
    usViewComments = line(12);
    usSuppressCodes = flag(13);
    // With A, 0 and 0^All this gives ";;A;0;0".
    usDefaultContext = QStringLiteral(";;") + usViewAct + u';' + usViewComments + u';' + Piece(usViewProv, u'^', 1);
    usClinList = SlashPieces(usViewClin);
    usServList = SlashPieces(usViewServ);
}

int LoadProblemEdit(const QString& PIFN, TStringList& Dest) {
    SetLines(Dest, CallLines(QStringLiteral("QLQQPL EDIT LOAD"), {PIFN}));
    return Dest.Count();
}

int SaveProblemEdit(const QString& PIFN, const QString& StationNumber, const QString& Flag, TStringList& Dest,
                    const QString& Extra, const QStringList& FilerLines, qint64 UserDUZ) {
    TStringList lines;
    lines.AddStrings(FilerLines);
    // The user goes second and the filer lines go as one list argument, an order unlike this
    // function's own parameters.
    SetLines(Dest, CallLines(QStringLiteral("QLQQPL EDIT SAVE"), {PIFN, UserDUZ, StationNumber, Flag, lines, Extra}));
    return Dest.Count();
}

void LoadProblemUserParams(TStringList& Dest, qint64 UserDUZ) {
    SetLines(Dest, CallLines(QStringLiteral("QLQQPL INIT USER"), {UserDUZ}));
}
