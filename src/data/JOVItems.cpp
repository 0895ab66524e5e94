/*
 * Converts the coded items of an encounter between "^"-delimited server lines, fields and grid
 * rows. ForTag and Create give an empty item for a tag, SetFromString fills it, and DelimitedStr
 * and DelimitedStr2 write it back. The overrides of Assign, Clear and SetFromString run the base
 * version first, then handle their own fields. Where an item line carries the current
 * CommentNumber it sits in piece 10, the place of the comment text in a line that is read.
 * DelimitedStr only reads that counter and DelimitedStr2 raises it, so an item's two lines share a
 * number only when DelimitedStr runs first.
 */
#include "JOVItems.h"

#include "rJOV.h"
#include "rServerDate.h"

#include "common/MessageBox.h"
#include "common/Pieces.h"

#include <algorithm>

int CommentNumber = 0;

namespace {

// In characters: a line of 250 goes out whole, one of 251 without its narrative.
constexpr int kMaxCodedLineLength = 250;

QString Flag(bool Value) {
    return Value ? QStringLiteral("1") : QStringLiteral("0");
}

QString NoValue(const QString& Value) {
    return Value.isEmpty() ? QStringLiteral("@") : Value;
}

QString PieceOf(const QString& x, int PieceNum) {
    return Piece(x, u'^', PieceNum);
}

// The display name of a value of a code set; "@" is no value.
QString SetName(int Tag, const QString& Value) {
    return Value == QStringLiteral("@") ? QString() : CodeSetName(Tag, Value);
}

// A diagnosis or procedure line too long for the server loses its narrative, nothing else.
QString LimitedLine(QString Line) {
    // The separators stay, so later pieces keep their places: "POV+^A^B^text^1" becomes
    // "POV+^A^B^^1".
    if (Line.size() > kMaxCodedLineLength)
        SetPiece(Line, u'^', 4, QString());
    return Line;
}

QString Number() {
    return QString::number(CommentNumber);
}

// The modifier list of piece 9: the count, then ";code/IEN" for each.
QString ModifierList(const QString& Modifiers) {
    QString entries;
    int count = 0;
    // The first empty piece ends the walk, and the trailing ";" of the stored list supplies it:
    // "12;34;" with the codes A and B gives "2;A/12;B/34". An empty list gives "0".
    for (int i = 1;; ++i) {
        const QString ien = Piece(Modifiers, u';', i);
        if (ien.isEmpty())
            break;
        entries += u';' + ModifierCode(ien) + u'/' + ien;
        ++count;
    }
    return QString::number(count) + entries;
}

// Null for an item of another class and for null itself, so an Assign across classes copies the
// base fields and leaves the subclass's own ones as they are.
template <class T>
const T* Same(const TJOVItem* Src) {
    return dynamic_cast<const T*>(Src);
}

} // namespace

// ---- TJOVItem

void TJOVItem::SetComment(const QString& Value) {
    qsizetype start = 0;
    while (start < Value.size() && Value[start] == u'?')
        ++start;
    FComment = Value.mid(start);
}

// FGecRem is not copied. The overrides call this first and then cast Src; a null Src fails that
// cast too, so after the message box they change nothing either.
void TJOVItem::Assign(const TJOVItem* Src) {
    if (!Src) {
        ShowMessageBox(QStringLiteral("Error assigning non existing object"), QStringLiteral("Error"),
                       MB_OK | MB_ICONERROR);
        return;
    }
    FDelete = Src->FDelete;
    FSend = Src->FSend;
    Code = Src->Code;
    Category = Src->Category;
    Narrative = Src->Narrative;
    Provider = Src->Provider;
    SetComment(Src->Comment());
}

void TJOVItem::Clear() {
    FDelete = false;
    FSend = false;
    Code.clear();
    Category.clear();
    Narrative.clear();
    FComment.clear();
    Provider = 0;
}

// The subclass puts its tag in front, which makes piece 1 "CPT+" or "CPT-" and leaves the code in
// piece 2, where SetFromString reads it. A deleted item still sends all three base pieces.
QString TJOVItem::BaseLine() const {
    return QString(FDelete ? u'-' : u'+') + u'^' + Code + u'^' + Category + u'^' + Narrative;
}

QString TJOVItem::DelimitedStr() const {
    return BaseLine();
}

// A "^" in the comment would cut it at the server and on reload: it goes as a blank.
QString TJOVItem::DelimitedStr2() {
    QString comment = FComment.isEmpty() ? QStringLiteral("@") : FComment;
    comment.replace(u'^', u' ');
    // Built before the number is raised: with CommentNumber 3 and the comment "a^b" this returns
    // "COM^3^a b" and leaves 4 for the next item.
    const QString line = QStringLiteral("COM^") + Number() + u'^' + comment;
    ++CommentNumber;
    return line;
}

QString TJOVItem::ItemStr() const {
    return Narrative;
}

// Piece 1 is not looked at, so FDelete and FSend keep their values. A provider that is no number
// becomes 0. Pieces 5 and 7 to 9 are left to the subclasses.
void TJOVItem::SetFromString(const QString& x) {
    Code = PieceOf(x, 2);
    Category = PieceOf(x, 3);
    Narrative = PieceOf(x, 4);
    bool ok = false;
    const qint64 provider = PieceOf(x, 6).toLongLong(&ok);
    Provider = ok ? provider : 0;
    SetComment(PieceOf(x, 10));
}

// A subclass without its own override would report its parent's class, and Create would then build
// the wrong object.
TJOVItemClass TJOVItem::ClassType() const {
    return TJOVItemClass::Of<TJOVItem>();
}

// The comparison is exact, case included; provider, comment and flags play no part. MatchPOV also
// accepts a different narrative.
bool TJOVItem::Match(const TJOVItem& AnItem) const {
    return Code == AnItem.Code && Category == AnItem.Category && Narrative == AnItem.Narrative;
}

bool TJOVItem::MatchPOV(const TJOVItem& AnItem) const {
    return Code == AnItem.Code && Category == AnItem.Category;
}

bool TJOVItem::MatchProvider(const TJOVItem& AnItem) const {
    return Provider == AnItem.Provider;
}

// ---- TJOVProc

void TJOVProc::Assign(const TJOVItem* Src) {
    TJOVItem::Assign(Src);
    if (const auto* src = Same<TJOVProc>(Src)) {
        Quantity = src->Quantity;
        Modifiers = src->Modifiers;
        ProcProvider = src->ProcProvider;
    }
}

void TJOVProc::Clear() {
    TJOVItem::Clear();
    Quantity = 0;
    Modifiers.clear();
    ProcProvider = 0;
}

// After the base line come the quantity in piece 5, the provider in 6, the modifier list in 9 and
// the comment number in 10. The limit applies to the finished line, so a long modifier list can
// cost the narrative too.
QString TJOVProc::DelimitedStr() const {
    const QString provider = ProcProvider > 0 ? QString::number(ProcProvider) : QString();
    return LimitedLine(QStringLiteral("CPT") + BaseLine() + u'^' + QString::number(Quantity) + u'^' + provider +
                       QStringLiteral("^^^") + ModifierList(Modifiers) + u'^' + Number() + u'^');
}

QString TJOVProc::ItemStr() const {
    // Quantities 0 and 1 leave the first column empty; 3 shows as "3 times".
    const QString times = Quantity >= 2 ? QString::number(Quantity) + QStringLiteral(" times") : QString();
    return times + u'^' + TJOVItem::ItemStr() + ModText();
}

void TJOVProc::SetFromString(const QString& x) {
    TJOVItem::SetFromString(x);
    bool ok = false;
    // A blank or unreadable piece counts as one procedure, while a plain "0" stays 0.
    const int quantity = PieceOf(x, 5).toInt(&ok);
    // A negative count is as unreadable as a letter: sent back, it would get the whole save refused.
    Quantity = ok && quantity >= 0 ? quantity : 1;
    const qint64 provider = PieceOf(x, 6).toLongLong(&ok);
    ProcProvider = ok ? provider : 0;
    const QString list = PieceOf(x, 9);
    // The count of a bad line may be far more than the entries it holds.
    const int count = std::min<qsizetype>(Piece(list, u';', 1).toInt(&ok), list.count(u';'));
    // Entries start at piece 2, behind the count, and only the part after "/" is kept:
    // "2;A/12;B/34" gives "12;34;", the form ModifierList expects. "5;A/12" holds one ";" and so
    // yields one entry; a count that is no number leaves the list empty.
    Modifiers.clear();
    for (int i = 1; ok && i <= count; ++i)
        Modifiers += Piece(Piece(list, u';', i + 1), u'/', 2) + u';';
}

TJOVItemClass TJOVProc::ClassType() const {
    return TJOVItemClass::Of<TJOVProc>();
}

// Copies from this item into Dest, the opposite direction of Assign.
void TJOVProc::CopyProc(TJOVProc& Dest) const {
    Dest.FDelete = FDelete;
    Dest.FSend = FSend;
    Dest.ProcProvider = ProcProvider;
    Dest.Code = Code;
    Dest.Category = Category;
    Dest.Narrative = Narrative;
    Dest.SetComment(Comment());
    Dest.Modifiers = Modifiers;
}

// True for a new or cleared item. After SetFromString it is false even for a blank line, because
// the quantity then becomes 1.
bool TJOVProc::Empty() const {
    return Code.isEmpty() && Category.isEmpty() && Narrative.isEmpty() && Comment().isEmpty() &&
           Modifiers.isEmpty() && Quantity == 0 && ProcProvider == 0;
}

QString TJOVProc::ModText() const {
    QString text;
    for (int i = 1;; ++i) {
        const QString ien = Piece(Modifiers, u';', i);
        if (ien.isEmpty())
            break;
        text += QStringLiteral(" - ") + ModifierName(ien);
    }
    return text;
}

// ---- TJOVDiag

void TJOVDiag::Assign(const TJOVItem* Src) {
    TJOVItem::Assign(Src);
    if (const auto* src = Same<TJOVDiag>(Src)) {
        Primary = src->Primary;
        AddProb = src->AddProb;
        OldNarrative = src->OldNarrative;
    }
}

void TJOVDiag::Clear() {
    TJOVItem::Clear();
    Primary = false;
    AddProb = false;
    OldNarrative.clear();
}

// fProvider goes into piece 6 only together with AddProb; otherwise that piece is empty.
QString TJOVDiag::DelimitedStr() const {
    const QString provider = AddProb ? QString::number(fProvider) : QString();
    return LimitedLine(QStringLiteral("POV") + BaseLine() + u'^' + Flag(Primary) + u'^' + provider + u'^' +
                       Flag(AddProb) + QStringLiteral("^^^") + (SaveComment ? Number() : QString()));
}

QString TJOVDiag::DelimitedStr2() {
    // A comment that was loaded and then emptied still needs a line: the base version sends "@" in
    // its place. Only an item with AddProb and neither an old nor a new comment is skipped.
    SaveComment = !Comment().isEmpty() || !OldComment.isEmpty() || !AddProb;
    if (SaveComment)
        return TJOVItem::DelimitedStr2();
    // The number is used up without a line too, so the numbers of later items do not depend on
    // this one's comment.
    ++CommentNumber;
    return {};
}

QString TJOVDiag::ItemStr() const {
    QString text;
    DiagnosisDisplayText(TJOVItem::ItemStr(), Code, text);
    return (AddProb ? QStringLiteral("Add") : QString()) + u'^' +
           (Primary ? QStringLiteral("Primary") : QStringLiteral("Secondary")) + u'^' + text;
}

void TJOVDiag::SetFromString(const QString& x) {
    TJOVItem::SetFromString(x);
    // Taken after the base version has read piece 10 and stripped its leading "?"; DelimitedStr2
    // needs it to tell an emptied comment from one that never existed.
    OldComment = Comment();
    Primary = PieceOf(x, 5) == QStringLiteral("1");
    AddProb = PieceOf(x, 7) == QStringLiteral("1");
}

TJOVItemClass TJOVDiag::ClassType() const {
    return TJOVItemClass::Of<TJOVDiag>();
}

// ---- TJOVExams

void TJOVExams::Assign(const TJOVItem* Src) {
    TJOVItem::Assign(Src);
    // Results is a public field and may have been set to an empty string, which becomes "@" here.
    if (const auto* src = Same<TJOVExams>(Src))
        Results = NoValue(src->Results);
}

void TJOVExams::Clear() {
    TJOVItem::Clear();
    Results = QStringLiteral("@");
}

QString TJOVExams::DelimitedStr() const {
    // The five separators leave pieces 6 to 9 empty and so put the comment number in piece 10.
    return QStringLiteral("XAM") + BaseLine() + u'^' + Results + QStringLiteral("^^^^^") + Number();
}

QString TJOVExams::ItemStr() const {
    return SetName(60, Results) + u'^' + TJOVItem::ItemStr();
}

void TJOVExams::SetFromString(const QString& x) {
    TJOVItem::SetFromString(x);
    Results = NoValue(PieceOf(x, 5));
}

// The suffix is fixed per class. TJOVProc and TJOVDiag have no override and return an empty
// string.
QString TJOVExams::HasCPTStr() const {
    return Code + QStringLiteral(";ZOLTEXAM(");
}

TJOVItemClass TJOVExams::ClassType() const {
    return TJOVItemClass::Of<TJOVExams>();
}

// ---- TJOVHealth

void TJOVHealth::Assign(const TJOVItem* Src) {
    TJOVItem::Assign(Src);
    if (const auto* src = Same<TJOVHealth>(Src))
        Level = NoValue(src->Level);
}

void TJOVHealth::Clear() {
    TJOVItem::Clear();
    Level = QStringLiteral("@");
}

QString TJOVHealth::DelimitedStr() const {
    // The extra text is piece 11. SetFromString does not fill it, so it stays empty until
    // SetGecRem is called.
    return QStringLiteral("HF") + BaseLine() + u'^' + Level + QStringLiteral("^^^^^") + Number() + u'^' + GecRem();
}

QString TJOVHealth::ItemStr() const {
    return SetName(50, Level) + u'^' + TJOVItem::ItemStr();
}

void TJOVHealth::SetFromString(const QString& x) {
    TJOVItem::SetFromString(x);
    Level = NoValue(PieceOf(x, 5));
}

QString TJOVHealth::HasCPTStr() const {
    return Code + QStringLiteral(";ZOLTHF(");
}

TJOVItemClass TJOVHealth::ClassType() const {
    return TJOVItemClass::Of<TJOVHealth>();
}

// ---- TJOVImm

void TJOVImm::Assign(const TJOVItem* Src) {
    TJOVItem::Assign(Src);
    if (const auto* src = Same<TJOVImm>(Src)) {
        Series = NoValue(src->Series);
        Reaction = NoValue(src->Reaction);
        Refused = src->Refused;
        Contraindicated = src->Contraindicated;
    }
}

void TJOVImm::Clear() {
    TJOVItem::Clear();
    Series = QStringLiteral("@");
    Reaction = QStringLiteral("@");
    Refused = false;
    Contraindicated = false;
}

// Series, Reaction and the contraindication flag go into pieces 5, 7 and 8, the same places
// SetFromString reads them from.
QString TJOVImm::DelimitedStr() const {
    return QStringLiteral("IMM") + BaseLine() + u'^' + Series + QStringLiteral("^^") + Reaction + u'^' +
           Flag(Contraindicated) + QStringLiteral("^^") + Number();
}

QString TJOVImm::ItemStr() const {
    return SetName(10, Series) + u'^' + SetName(20, Reaction) + u'^' +
           (Contraindicated ? QStringLiteral("X") : QString()) + u'^' + TJOVItem::ItemStr();
}

void TJOVImm::SetFromString(const QString& x) {
    TJOVItem::SetFromString(x);
    Series = NoValue(PieceOf(x, 5));
    Reaction = NoValue(PieceOf(x, 7));
    Refused = PieceOf(x, 9) == QStringLiteral("1");
    Contraindicated = PieceOf(x, 8) == QStringLiteral("1");
}

QString TJOVImm::HasCPTStr() const {
    return Code + QStringLiteral(";ZOLTIMM(");
}

TJOVItemClass TJOVImm::ClassType() const {
    return TJOVItemClass::Of<TJOVImm>();
}

// ---- TJOVPat

void TJOVPat::Assign(const TJOVItem* Src) {
    TJOVItem::Assign(Src);
    if (const auto* src = Same<TJOVPat>(Src))
        Level = NoValue(src->Level);
}

void TJOVPat::Clear() {
    TJOVItem::Clear();
    Level = QStringLiteral("@");
}

QString TJOVPat::DelimitedStr() const {
    return QStringLiteral("PED") + BaseLine() + u'^' + Level + QStringLiteral("^^^^^") + Number();
}

QString TJOVPat::ItemStr() const {
    return SetName(40, Level) + u'^' + TJOVItem::ItemStr();
}

void TJOVPat::SetFromString(const QString& x) {
    TJOVItem::SetFromString(x);
    Level = NoValue(PieceOf(x, 5));
}

QString TJOVPat::HasCPTStr() const {
    return Code + QStringLiteral(";ZOLTEDT(");
}

TJOVItemClass TJOVPat::ClassType() const {
    return TJOVItemClass::Of<TJOVPat>();
}

// ---- TJOVSkin

void TJOVSkin::Assign(const TJOVItem* Src) {
    TJOVItem::Assign(Src);
    if (const auto* src = Same<TJOVSkin>(Src)) {
        Results = NoValue(src->Results);
        Reading = src->Reading;
        DTRead = src->DTRead;
        DTGiven = src->DTGiven;
    }
}

void TJOVSkin::Clear() {
    TJOVItem::Clear();
    Results = QStringLiteral("@");
    Reading = QStringLiteral("0");
    DTRead = 0;
    DTGiven = 0;
}

QString TJOVSkin::DelimitedStr() const {
    // For a result of "O" or "o" the reading is sent as "@" whatever Reading holds. The field
    // itself does not change, so ItemStr still shows it.
    const QString reading = Results.toUpper() == QStringLiteral("O") ? QStringLiteral("@") : Reading;
    return QStringLiteral("SK") + BaseLine() + u'^' + Results + QStringLiteral("^^") + reading + QStringLiteral("^^^") +
           Number();
}

QString TJOVSkin::ItemStr() const {
    return SetName(30, Results) + u'^' + Reading + u'^' + TJOVItem::ItemStr();
}

void TJOVSkin::SetFromString(const QString& x) {
    TJOVItem::SetFromString(x);
    Results = NoValue(PieceOf(x, 5));
    // An empty piece leaves its field alone, unlike Results, which falls back to "@". A new item
    // then keeps the reading "0" and dates of 0; a reused one keeps its old values unless Clear
    // ran first.
    if (const QString reading = PieceOf(x, 7); !reading.isEmpty())
        Reading = reading;
    if (const QString read = PieceOf(x, 8); !read.isEmpty())
        DTRead = FetchServerDate(read);
    if (const QString given = PieceOf(x, 9); !given.isEmpty())
        DTGiven = FetchServerDate(given);
}

QString TJOVSkin::HasCPTStr() const {
    return Code + QStringLiteral(";ZOLTSK(");
}

TJOVItemClass TJOVSkin::ClassType() const {
    return TJOVItemClass::Of<TJOVSkin>();
}

// ---- TGenFindings, TJOVItemClass

TJOVItemClass TGenFindings::ClassType() const {
    // The only override here: findings use the base DelimitedStr, which puts no tag before the
    // sign.
    return TJOVItemClass::Of<TGenFindings>();
}

TJOVItemClass TJOVItemClass::ForTag(const QString& Tag) {
    // One trailing sign is cut, so "CPT+" and "CPT-" both become "CPT". Case counts: "cpt" finds
    // no class.
    const QString tag = Tag.endsWith(u'+') || Tag.endsWith(u'-') ? Tag.chopped(1) : Tag;
    if (tag == QStringLiteral("POV"))
        return Of<TJOVDiag>();
    if (tag == QStringLiteral("CPT"))
        return Of<TJOVProc>();
    if (tag == QStringLiteral("IMM"))
        return Of<TJOVImm>();
    if (tag == QStringLiteral("SK"))
        return Of<TJOVSkin>();
    if (tag == QStringLiteral("PED"))
        return Of<TJOVPat>();
    if (tag == QStringLiteral("HF"))
        return Of<TJOVHealth>();
    if (tag == QStringLiteral("XAM"))
        return Of<TJOVExams>();
    if (tag == QStringLiteral("GFIND"))
        return Of<TGenFindings>();
    // The empty class tests false and its Create returns null, so callers have to check before
    // they fill the item.
    return {};
}
