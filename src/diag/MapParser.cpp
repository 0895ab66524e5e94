/*
 * Turns a linker map into address ranges and answers which unit, method and source line cover an
 * address. The constructor runs ReadSegments before the other section readers, since AddressAt
 * needs the segment starts it stores to make an absolute address of a segment and offset. Units,
 * methods and lines become sorted text records, "start^end^name" with the end exclusive; a line
 * record adds its segment as a fourth field. LookupInMap searches each list with FindCovering, a
 * binary search that relies on that order.
 */
#include "MapParser.h"

#include "common/Pieces.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>

namespace {

// Anything larger is no map of ours; reading it whole would only cost memory.
constexpr qint64 kMaxMapSize = 256ll * 1024 * 1024;
const QChar kCaret = QLatin1Char('^');

// Ten digits hold the largest uint32_t, 4294967295, and the zero padding makes text order equal
// numeric order, which SortRecords depends on: 0x401000 becomes "0004198400".
QString AddressText(uint32_t Address) {
    return QStringLiteral("%1").arg(Address, 10, 10, QLatin1Char('0'));
}

QString Blankless(const QString& Line) {
    QString result = Line;
    result.remove(QLatin1Char(' '));
    return result;
}

// The Index-th (from 1) field of Line split at single blanks, as the map's columns are read.
QString BlankField(const QString& Line, int Index) {
    return Piece(Line, QLatin1Char(' '), Index);
}

void SortRecords(QStringList& Records) {
    std::sort(Records.begin(), Records.end());
}

// The record covering Address, or -1.
int FindCovering(const QStringList& Records, uint32_t Address) {
    int low = 0;
    int high = static_cast<int>(Records.size()) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        bool startOk = false;
        bool endOk = false;
        const qulonglong start = Piece(Records[middle], kCaret, 1).toULongLong(&startOk);
        const qulonglong end = Piece(Records[middle], kCaret, 2).toULongLong(&endOk);
        // A record whose start or end is missing or no number ends the whole search without a
        // match.
        if (!startOk || !endOk)
            return -1;
        if (Address < start)
            high = middle - 1;
        else if (Address >= end)
            low = middle + 1;
        else
            return middle;
    }
    return -1;
}

} // namespace

QString TMapParser::DefaultFileName() {
    return QCoreApplication::applicationFilePath() + QStringLiteral(".map");
}

TMapParser::TMapParser(const QString& aFileName) : fFileName(aFileName.isEmpty() ? DefaultFileName() : aFileName) {
    // The chain stops at the first part that cannot be read and leaves fMapLoaded false; records
    // read until then stay in their lists.
    fMapLoaded = ReadFile() && ReadSegments() && ReadUnits() && ReadMethods() && ReadLineNumbers();
}

TMapParser::TMapParser(TFromLines, const QStringList& Lines) : fMapFile(Lines) {
    fMapLoaded = ReadSegments() && ReadUnits() && ReadMethods() && ReadLineNumbers();
}

TMapParser TMapParser::FromLines(const QStringList& Lines) {
    return TMapParser(TFromLines{}, Lines);
}

bool TMapParser::ReadFile() {
    QFile file(fFileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMapSize)
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    fMapFile = text.split(QLatin1Char('\n'));
    // Lines must lose their trailing carriage return: the readers end a section at a line that is
    // empty.
    for (QString& line : fMapFile)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return true;
}

int TMapParser::FindHeader(const QString& Header, int From) const {
    for (int i = qMax(From, 0); i < fMapFile.size(); ++i)
        if (Blankless(fMapFile[i]) == Header)
            return i;
    return -1;
}

bool TMapParser::AddressAt(const QString& Text, int Pos, uint32_t& Address, int& Segment) const {
    // Takes thirteen characters, as in "0001:00000100", both numbers hexadecimal. With segment 1
    // starting at 0x401000 this gives 0x401100. An unknown segment or a sum beyond 32 bits is
    // refused.
    const QString token = Text.mid(Pos, 13);
    if (token.size() < 13 || token[4] != QLatin1Char(':'))
        return false;
    bool segmentOk = false;
    bool offsetOk = false;
    Segment = token.left(4).toInt(&segmentOk, 16);
    const qulonglong offset = token.mid(5, 8).toULongLong(&offsetOk, 16);
    if (!segmentOk || !offsetOk || Segment < 0 || Segment >= static_cast<int>(fSegments.size()))
        return false;
    const qulonglong sum = fSegments[Segment].StartAddress + offset;
    if (sum > 0xFFFFFFFFull)
        return false;
    Address = static_cast<uint32_t>(sum);
    return true;
}

uint32_t TMapParser::SegmentEnd(int Segment) const {
    if (Segment < 0 || Segment >= static_cast<int>(fSegments.size()))
        return 0;
    // Records end at the first address after them; a segment's end is its last address.
    return fSegments[Segment].EndAddress + 1;
}

bool TMapParser::ReadSegments() {
    const int header = FindHeader(QStringLiteral("StartLengthNameClass"));
    if (header < 0)
        return false;
    int read = 0;
    for (int i = header + 1; i < fMapFile.size(); ++i) {
        const QString& line = fMapFile[i];
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon < 4)
            break;
        // " ssss:oooooooo llllllllH name class"
        bool numberOk = false;
        bool startOk = false;
        bool lengthOk = false;
        const int number = line.mid(1, 4).toInt(&numberOk, 16);
        const uint32_t start = line.mid(6, 8).toUInt(&startOk, 16);
        // In " 0001:00401000 0000F000H .text CODE" the leading blank makes an empty first field,
        // so the length is the third; the segment's last address is then 0x40FFFF.
        const uint32_t length = BlankField(line, 3).left(8).toUInt(&lengthOk, 16);
        if (!numberOk || !startOk || !lengthOk || number < 0)
            break;
        // Keeps the index equal to the segment number: before segment 1 an empty slot 0 is added,
        // and a later gap is filled with copies of the segment before it.
        while (static_cast<int>(fSegments.size()) < number)
            fSegments.push_back(fSegments.empty() ? TSegmentInfo{} : fSegments.back());
        const TSegmentInfo entry{start, start + length - 1};
        if (static_cast<int>(fSegments.size()) == number)
            fSegments.push_back(entry);
        else
            fSegments[number] = entry;
        if (number == 1)
            fEndOfUnit = start;
        ++read;
    }
    return read > 0;
}

bool TMapParser::ReadUnits() {
    const int header = FindHeader(QStringLiteral("Detailedmapofsegments"));
    if (header < 0)
        return false;
    for (int i = header + 2; i < fMapFile.size() && !fMapFile[i].isEmpty(); ++i) {
        const QString& line = fMapFile[i];
        uint32_t address = 0;
        int segment = 0;
        if (!AddressAt(line, 1, address, segment))
            continue;
        bool lengthOk = false;
        const uint32_t length = BlankField(line, 3).toUInt(&lengthOk, 16);
        const int unitAt = line.indexOf(QStringLiteral(" M="));
        if (!lengthOk || unitAt < 0)
            continue;
        // For "M=System ACBP=A9" the name is "System"; starting at 0x401000 with length 0xC000,
        // the record is "0004198400^0004247552^System".
        const QString unit = line.mid(unitAt + 3).section(QLatin1Char(' '), 0, 0);
        fUnitSection += AddressText(address) + kCaret + AddressText(address + length) + kCaret + unit;
    }
    SortRecords(fUnitSection);
    return true;
}

bool TMapParser::ReadMethods() {
    const int header = FindHeader(QStringLiteral("AddressPublicsbyValue"));
    if (header < 0)
        return false;
    int lastSegment = -1;
    int lastRecord = -1;
    // The last method of a segment ends with the segment, not at the next method, which lies in
    // another one. This must happen before the sort, since lastRecord is a position in the
    // unsorted list.
    const auto closeSegment = [&] {
        if (lastRecord >= 0) {
            QString& record = fMethodSection[lastRecord];
            SetPiece(record, kCaret, 2, AddressText(SegmentEnd(lastSegment)));
        }
    };
    for (int i = header + 2; i < fMapFile.size(); ++i) {
        const QString& line = fMapFile[i];
        if (line.isEmpty())
            break;
        uint32_t address = 0;
        int segment = 0;
        if (!AddressAt(line, 1, address, segment))
            continue;
        if (segment != lastSegment) {
            closeSegment();
            lastSegment = segment;
        }
        const int nameAt = line.indexOf(QLatin1Char(' '), 14);
        const QString name = nameAt < 0 ? QString() : line.mid(nameAt + 1);
        fMethodSection += AddressText(address) + QStringLiteral("^^") + name;
        lastRecord = static_cast<int>(fMethodSection.size()) - 1;
    }
    closeSegment();
    SortRecords(fMethodSection);
    // The other methods end where the next one begins. A record left without an end makes
    // FindCovering give up when it meets it.
    for (int i = 0; i < fMethodSection.size(); ++i)
        if (Piece(fMethodSection[i], kCaret, 2).isEmpty())
            SetPiece(fMethodSection[i], kCaret, 2,
                     i + 1 < fMethodSection.size() ? Piece(fMethodSection[i + 1], kCaret, 1) : QString());
    return true;
}

bool TMapParser::ReadLineNumbers() {
    const int publics = FindHeader(QStringLiteral("AddressPublicsbyValue"));
    const int bound = FindHeader(QStringLiteral("Boundresourcefiles"), publics);
    if (publics < 0 || bound < 0)
        return false;
    int i = publics + 2;
    while (i < bound && !fMapFile[i].isEmpty())
        ++i;
    for (i += 2; i < bound; ++i) {
        QString rest = fMapFile[i].trimmed();
        if (rest.isEmpty() || rest.contains(QStringLiteral("Line numbers for ")))
            continue;
        while (!rest.isEmpty()) {
            const int colon = rest.indexOf(QLatin1Char(':'));
            uint32_t address = 0;
            int segment = 0;
            // A line number precedes its address, so the address begins four characters before the
            // colon. An entry at fEndOfUnit, the start of segment 1, ends the row, and what
            // follows in it is not read.
            if (colon < 4 || !AddressAt(rest, colon - 4, address, segment) || address == fEndOfUnit)
                break;
            const QString lineNumber = rest.section(QLatin1Char(' '), 0, 0);
            // With segment 1 at 0x401000, "34 0001:00000100" becomes "0004198656^^34^0001"; the
            // empty end is filled in after the sort.
            fLines += AddressText(address) + QStringLiteral("^^") + lineNumber + kCaret +
                      QStringLiteral("%1").arg(segment, 4, 16, QLatin1Char('0')).toUpper();
            // Even a one-digit line number puts the last address digit at position 14, so the
            // blank found from there lies behind the address, not before it.
            const int next = rest.indexOf(QLatin1Char(' '), 14);
            rest = next < 0 ? QString() : rest.mid(next + 1).trimmed();
        }
    }
    SortRecords(fLines);
    // A line reaches to the next record's start, or to its segment's end when the next record is
    // in another segment or there is none.
    for (int k = 0; k < fLines.size(); ++k) {
        const QString segment = Piece(fLines[k], kCaret, 4);
        const bool nextInSegment = k + 1 < fLines.size() && Piece(fLines[k + 1], kCaret, 4) == segment;
        SetPiece(fLines[k], kCaret, 2,
                 nextInSegment ? Piece(fLines[k + 1], kCaret, 1) : AddressText(SegmentEnd(segment.toInt(nullptr, 16))));
    }
    return true;
}

void TMapParser::LookupInMap(uint32_t LookUpAddr, QString& aUnit, QString& aMethod, QString& aLineNumber) const {
    aUnit = QStringLiteral("NA");
    aMethod = QStringLiteral("*** Unknown ***");
    aLineNumber = QStringLiteral("-1");
    // Without a unit the method and line are not looked up, so all three results keep their
    // defaults.
    const int unit = FindCovering(fUnitSection, LookUpAddr);
    if (unit < 0)
        return;
    aUnit = Piece(fUnitSection[unit], kCaret, 3).trimmed();
    if (const int method = FindCovering(fMethodSection, LookUpAddr); method >= 0)
        aMethod = Piece(fMethodSection[method], kCaret, 3).trimmed();
    if (const int line = FindCovering(fLines, LookUpAddr); line >= 0)
        aLineNumber = Piece(fLines[line], kCaret, 3).trimmed();
}
