/*
 * Translates run-time code addresses into those of the map file and writes a stack as trace lines.
 * ProgramCode finds the load bias and executable ranges of the program once; ToMapAddress checks
 * an address against them, and AddressTag and TraceLines build on its answer.
 */
#include "ErrorTrace.h"

#include "MapParser.h"

#include <link.h>
#include <mutex>
#include <vector>

namespace {

constexpr int kMaxTraceLines = 50;

struct TCodeRange {
    uintptr_t Start;
    uintptr_t End;
};

struct TProgramCode {
    uintptr_t Bias = 0;
    std::vector<TCodeRange> Ranges;
};

// The main program is the first object the dynamic linker lists.
int FirstObjectOnly(dl_phdr_info* Info, size_t, void* Data) {
    auto* code = static_cast<TProgramCode*>(Data);
    code->Bias = Info->dlpi_addr;
    for (int i = 0; i < Info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = Info->dlpi_phdr[i];
        if (header.p_type == PT_LOAD && (header.p_flags & PF_X))
            code->Ranges.push_back({Info->dlpi_addr + header.p_vaddr, Info->dlpi_addr + header.p_vaddr + header.p_memsz});
    }
    // A value other than zero ends the walk, so the libraries listed after the program add no
    // ranges.
    return 1;
}

const TProgramCode& ProgramCode() {
    // Built on the first call and kept, as the program's load address does not change while it
    // runs.
    static const TProgramCode code = [] {
        TProgramCode result;
        dl_iterate_phdr(&FirstObjectOnly, &result);
        return result;
    }();
    return code;
}

} // namespace

bool ToMapAddress(uintptr_t Address, uint32_t& MapAddress) {
    const TProgramCode& code = ProgramCode();
    for (const TCodeRange& range : code.Ranges)
        if (Address >= range.Start && Address < range.End) {
            // With a bias of 0x555555554000 the address 0x555555556ABC becomes 0x2ABC, shown as
            // "[00002ABC]". A result beyond 32 bits is refused, and AddressTag then shows the
            // run-time address.
            const uintptr_t linked = Address - code.Bias;
            if (linked > 0xFFFFFFFFu)
                return false;
            MapAddress = static_cast<uint32_t>(linked);
            return true;
        }
    return false;
}

QString AddressTag(uintptr_t Address) {
    uint32_t mapAddress = 0;
    if (ToMapAddress(Address, mapAddress))
        return QStringLiteral("[%1]").arg(mapAddress, 8, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("[%1]").arg(static_cast<qulonglong>(Address), 16, 16, QLatin1Char('0')).toUpper();
}

QStringList TraceLines(const TExceptionStack& Stack, const TMapParser* Map) {
    QStringList lines;
    const bool withMap = Map && Map->MapLoaded();
    for (const uintptr_t address : Stack) {
        // The limit counts lines written, not addresses read, so frames skipped below do not use
        // it up.
        if (lines.size() >= kMaxTraceLines)
            break;
        if (!withMap) {
            lines += AddressTag(address);
            continue;
        }
        uint32_t mapAddress = 0;
        if (!ToMapAddress(address, mapAddress))
            continue;
        QString unit, method, line;
        Map->LookupInMap(mapAddress, unit, method, line);
        // "NA" marks an address that no unit covers.
        if (unit == QLatin1String("NA"))
            continue;
        lines += QStringLiteral("%1 %2 (Line %3, \"%4\")").arg(AddressTag(address), method, line, unit);
    }
    return lines;
}
