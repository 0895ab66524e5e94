#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// A segment of the program's code in the map file: the first and the last address it covers.
struct TSegmentInfo {
    uint32_t StartAddress = 0;
    uint32_t EndAddress = 0;
};

// The program's map file, read once: its segments, units, routines and line numbers as sorted
// "^" records, whose addresses are 10-digit decimal texts so that text order is address order.
// Look-ups turn a code address into unit, routine and line.
class TMapParser {
public:
    // An empty name reads the map beside the executable: its path with ".map" added.
    explicit TMapParser(const QString& aFileName = QString());
    // A map already read, one line an entry.
    static TMapParser FromLines(const QStringList& Lines);

    // Every part of the map was read, the line numbers up to "Bound resource files" included.
    bool MapLoaded() const { return fMapLoaded; }
    const QString& FileName() const { return fFileName; }

    // aUnit is "NA" when no unit covers the address; aMethod "*** Unknown ***" and aLineNumber
    // "-1" when nothing covers it.
    void LookupInMap(uint32_t LookUpAddr, QString& aUnit, QString& aMethod, QString& aLineNumber) const;

    // The map beside the running executable.
    static QString DefaultFileName();

private:
    struct TFromLines {};
    TMapParser(TFromLines, const QStringList& Lines);
    bool ReadFile();
    bool ReadSegments();
    bool ReadUnits();
    bool ReadMethods();
    bool ReadLineNumbers();
    int FindHeader(const QString& Blankless, int From = 0) const;
    // ssss:oooooooo at Pos of Text as an address, or false.
    bool AddressAt(const QString& Text, int Pos, uint32_t& Address, int& Segment) const;
    uint32_t SegmentEnd(int Segment) const;

    bool fMapLoaded = false;
    QStringList fMapFile;
    std::vector<TSegmentInfo> fSegments;
    QStringList fUnitSection;
    QStringList fMethodSection;
    QStringList fLines;
    QString fFileName;
    uint32_t fEndOfUnit = 0;
};
