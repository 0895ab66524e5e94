// The map-file reader on arbitrary text: a map planted or damaged on disk must never crash a
// crash report. The first four bytes choose the address looked up; the rest is the map.
//
// What must hold: a look-up that finds no unit answers "NA", "*** Unknown ***" and "-1".
#include "FuzzSupport.h"

#include "diag/MapParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 4)
        return 0;
    const uint32_t address = Data[0] | (Data[1] << 8) | (Data[2] << 16) | (uint32_t(Data[3]) << 24);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(Data + 4), static_cast<qsizetype>(Size - 4));
    const TMapParser map = TMapParser::FromLines(text.split(QLatin1Char('\n')));
    for (const uint32_t probe : {address, address / 2, 0u, 0xFFFFFFFFu}) {
        QString unit, method, line;
        map.LookupInMap(probe, unit, method, line);
        if (unit == QLatin1String("NA"))
            FUZZ_CHECK_MSG(method == QLatin1String("*** Unknown ***") && line == QLatin1String("-1"), method + line);
    }
    return 0;
}
