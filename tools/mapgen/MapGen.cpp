// mapgen: writes the program's map file from its unstripped ELF executable, after each link.
// The crash report reads the map to turn code addresses into unit, routine and line; the
// executable may be stripped afterwards without changing an address.
//
//   mapgen EXECUTABLE MAPFILE
//
// Segment 0001 is the code section; units and line numbers come from the compile units and
// their line tables, routines from the symbol table.
#include <elfutils/libdw.h>
#include <gelf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The code section as the half-open range from Start to Start + Size. With Start 0x1000 and Size
// 0x200, 0x11FF is inside and 0x1200 is not. Index is the section's number in the ELF file, which
// a symbol must carry to count as code.
struct TCode {
    uint64_t Start = 0;
    uint64_t Size = 0;
    size_t Index = 0;
    bool Contains(uint64_t Address) const { return Address >= Start && Address < Start + Size; }
};

// End is exclusive. One unit can own several ranges, one for each line sequence kept.
struct TUnitRange {
    uint64_t Start;
    uint64_t End;
    std::string Unit;
};

struct TLinePair {
    uint64_t Address;
    int Line;
};

// File is the base name with its extension, and Pairs are in address order once ReadUnits has
// stored the record.
struct TUnitLines {
    std::string Unit;
    std::string File;
    std::vector<TLinePair> Pairs;
};

// Address is absolute, as in the symbol table; WriteMap makes it relative to the section.
struct TPublic {
    uint64_t Address;
    std::string Name;
};

std::string BaseName(const char* Path) {
    const char* slash = std::strrchr(Path, '/');
    return slash ? slash + 1 : Path;
}

// The unit a compile unit stands for: its source's name without the extension, no blanks.
std::string UnitName(const std::string& File) {
    // Only the last extension goes: "a.b.cpp" gives "a.b". A name without a dot stays whole, since
    // substr then gets npos, and ".cpp" leaves nothing and becomes "_".
    std::string unit = File.substr(0, File.rfind('.'));
    std::replace(unit.begin(), unit.end(), ' ', '_');
    return unit.empty() ? std::string("_") : unit;
}

// The map's records are joined by "^": a routine such as operator^ keeps a lookalike instead.
std::string MapSafeName(std::string Name) {
    static const std::string lookalike = "\xCB\x86"; // U+02C6
    // The search resumes behind the inserted text, which is two bytes long where "^" was one.
    for (size_t at = Name.find('^'); at != std::string::npos; at = Name.find('^', at + lookalike.size()))
        Name.replace(at, 1, lookalike);
    // A line break inside a name would split its record, as each routine takes one line of the
    // map.
    for (char& c : Name)
        if (c == '\n' || c == '\r')
            c = ' ';
    return Name;
}

std::string Demangled(const char* Name) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so it must be released with free, not delete. A
    // name it can't demangle comes back unchanged.
    std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(Name, nullptr, nullptr, &status), &std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(Name);
}

// Finds the section by its name; Code is set only when the result is true.
bool FindCode(Elf* File, TCode& Code) {
    size_t names = 0;
    if (elf_getshdrstrndx(File, &names) != 0)
        return false;
    for (Elf_Scn* section = elf_nextscn(File, nullptr); section; section = elf_nextscn(File, section)) {
        GElf_Shdr header;
        if (!gelf_getshdr(section, &header))
            continue;
        const char* name = elf_strptr(File, names, header.sh_name);
        if (name && std::strcmp(name, ".text") == 0) {
            // sh_addr is a virtual address, as are the symbol values and line table addresses of a
            // linked executable, so they compare directly.
            Code = {header.sh_addr, header.sh_size, elf_ndxscn(section)};
            return true;
        }
    }
    return false;
}

// Returns the routines in address order, one per address; the list is empty when the executable
// has no symbol table.
std::vector<TPublic> ReadPublics(Elf* File, const TCode& Code) {
    std::vector<TPublic> publics;
    for (Elf_Scn* section = elf_nextscn(File, nullptr); section; section = elf_nextscn(File, section)) {
        GElf_Shdr header;
        // The zero check on the entry size also protects the division below.
        if (!gelf_getshdr(section, &header) || header.sh_type != SHT_SYMTAB || header.sh_entsize == 0)
            continue;
        Elf_Data* data = elf_getdata(section, nullptr);
        const size_t count = header.sh_size / header.sh_entsize;
        for (size_t i = 0; data && i < count; ++i) {
            GElf_Sym symbol;
            // Keeps functions defined in the code section; imported ones have an undefined section
            // index and drop out here.
            if (!gelf_getsym(data, static_cast<int>(i), &symbol) || GELF_ST_TYPE(symbol.st_info) != STT_FUNC ||
                symbol.st_shndx != Code.Index || !Code.Contains(symbol.st_value))
                continue;
            if (const char* name = elf_strptr(File, header.sh_link, symbol.st_name); name && *name)
                publics.push_back({symbol.st_value, MapSafeName(Demangled(name))});
        }
    }
    // std::unique drops only neighbours, so equal addresses must be sorted together first. The
    // name as second key settles which alias stays: of "a" and "b" at one address, "a" is kept.
    std::sort(publics.begin(), publics.end(), [](const TPublic& a, const TPublic& b) {
        return a.Address != b.Address ? a.Address < b.Address : a.Name < b.Name;
    });
    // Aliases at one address (the constructors' and destructors' variants) make one routine.
    publics.erase(std::unique(publics.begin(), publics.end(),
                              [](const TPublic& a, const TPublic& b) { return a.Address == b.Address; }),
                  publics.end());
    return publics;
}

// Each line sequence inside the code section is a unit's range; copies the linker dropped sit
// at address 0 and are left out. Only the compile unit's own file gives line numbers: code
// inlined from headers keeps the line of its caller.
void ReadUnits(Dwarf* Debug, const TCode& Code, std::vector<TUnitRange>& Ranges, std::vector<TUnitLines>& Lines) {
    Dwarf_CU* cu = nullptr;
    Dwarf_Die cuDie;
    Dwarf_Half version = 0;
    uint8_t unitType = 0;
    // The call returns 0 for each unit found, so both the end of the list and an error end the
    // loop.
    while (dwarf_get_units(Debug, cu, &cu, &version, &unitType, &cuDie, nullptr) == 0) {
        const char* cuName = dwarf_diename(&cuDie);
        Dwarf_Lines* table = nullptr;
        size_t count = 0;
        if (!cuName || dwarf_getsrclines(&cuDie, &table, &count) != 0)
            continue;
        const std::string file = BaseName(cuName);
        TUnitLines unitLines{UnitName(file), file, {}};
        bool inSequence = false;
        uint64_t sequenceStart = 0;
        std::vector<TLinePair> sequencePairs;
        for (size_t i = 0; i < count; ++i) {
            Dwarf_Line* line = dwarf_onesrcline(table, i);
            Dwarf_Addr address = 0;
            bool endSequence = false;
            int lineNumber = 0;
            if (!line || dwarf_lineaddr(line, &address) != 0 || dwarf_lineendsequence(line, &endSequence) != 0 ||
                dwarf_lineno(line, &lineNumber) != 0)
                continue;
            // The start is taken from the first row whatever its source file, so a range also
            // covers code that begins with header lines.
            if (!inSequence) {
                inSequence = true;
                sequenceStart = address;
                sequencePairs.clear();
            }
            if (endSequence) {
                inSequence = false;
                // Rows wait in sequencePairs until here because the sequence's end is known only
                // now. The end may equal the section's end, being exclusive: for code from 0x1000
                // to 0x1200, an end of 0x1200 is accepted.
                if (sequenceStart != 0 && Code.Contains(sequenceStart) && address > sequenceStart &&
                    address <= Code.Start + Code.Size) {
                    Ranges.push_back({sequenceStart, address, unitLines.Unit});
                    unitLines.Pairs.insert(unitLines.Pairs.end(), sequencePairs.begin(), sequencePairs.end());
                }
                continue;
            }
            const char* source = dwarf_linesrc(line, nullptr, nullptr);
            if (lineNumber <= 0 || !source || BaseName(source) != file)
                continue;
            if (!sequencePairs.empty() && sequencePairs.back().Address == address)
                sequencePairs.back().Line = lineNumber;
            else
                sequencePairs.push_back({address, lineNumber});
        }
        if (!unitLines.Pairs.empty()) {
            // Addresses rise within a sequence, but the sequences themselves can come in any
            // order.
            std::sort(unitLines.Pairs.begin(), unitLines.Pairs.end(),
                      [](const TLinePair& a, const TLinePair& b) { return a.Address < b.Address; });
            Lines.push_back(std::move(unitLines));
        }
    }
    std::sort(Ranges.begin(), Ranges.end(), [](const TUnitRange& a, const TUnitRange& b) { return a.Start < b.Start; });
}

bool WriteMap(const char* Path, const TCode& Code, const std::vector<TUnitRange>& Ranges,
              const std::vector<TUnitLines>& Lines, const std::vector<TPublic>& Publics) {
    FILE* out = std::fopen(Path, "w");
    if (!out)
        return false;
    // Turns an absolute address into an offset in segment 0001: with Start 0x401000, 0x401250
    // becomes 00000250. The cast loses nothing because main refuses code that ends beyond 32 bits.
    const auto offset = [&Code](uint64_t Address) { return static_cast<unsigned>(Address - Code.Start); };
    std::fprintf(out, " Start         Length     Name                   Class\n");
    // This is the one record with the absolute start; the others hold offsets from it.
    std::fprintf(out, " 0001:%08X %08XH .text                   CODE\n\n", static_cast<unsigned>(Code.Start),
                 static_cast<unsigned>(Code.Size));
    std::fprintf(out, "Detailed map of segments\n\n");
    for (const TUnitRange& range : Ranges)
        std::fprintf(out, " 0001:%08X %08X C=CODE S=.text G=(none) M=%s\n", offset(range.Start),
                     static_cast<unsigned>(range.End - range.Start), range.Unit.c_str());
    std::fprintf(out, "\n  Address         Publics by Value\n\n");
    for (const TPublic& item : Publics)
        std::fprintf(out, " 0001:%08X       %s\n", offset(item.Address), item.Name.c_str());
    std::fprintf(out, "\n\n");
    for (const TUnitLines& unit : Lines) {
        std::fprintf(out, "Line numbers for %s(%s) segment .text\n\n", unit.Unit.c_str(), unit.File.c_str());
        // Four pairs go on a line, and the last pair always ends its line: six pairs give lines of
        // four and two.
        for (size_t i = 0; i < unit.Pairs.size(); ++i)
            std::fprintf(out, "%6d 0001:%08X%s", unit.Pairs[i].Line, offset(unit.Pairs[i].Address),
                         (i % 4 == 3 || i + 1 == unit.Pairs.size()) ? "\n" : " ");
        std::fprintf(out, "\n");
    }
    std::fprintf(out, "Bound resource files\n");
    // Closing flushes what is still buffered, so a full disk may show only here.
    return std::fclose(out) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mapgen EXECUTABLE MAPFILE\n");
        return 2;
    }
    // libelf requires this call before any other, or elf_begin fails.
    elf_version(EV_CURRENT);
    const int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
    Elf* file = fd < 0 ? nullptr : elf_begin(fd, ELF_C_READ, nullptr);
    TCode code;
    if (!file || !FindCode(file, code)) {
        std::fprintf(stderr, "mapgen: %s: no ELF code section\n", argv[1]);
        return 1;
    }
    // The sum is made in 64 bits, so 0xFFFFF000 + 0x2000 gives 0x100001000 and is refused instead
    // of wrapping.
    if (code.Start + code.Size > 0xFFFFFFFFull) {
        std::fprintf(stderr, "mapgen: %s: code beyond the map's 32-bit addresses\n", argv[1]);
        return 1;
    }
    std::vector<TUnitRange> ranges;
    std::vector<TUnitLines> lines;
    // Missing debug information is only a warning: the map still lists the routines and the exit
    // code can be 0.
    if (Dwarf* debug = dwarf_begin_elf(file, DWARF_C_READ, nullptr)) {
        ReadUnits(debug, code, ranges, lines);
        dwarf_end(debug);
    } else {
        std::fprintf(stderr, "mapgen: %s: no debug information, the map has no units\n", argv[1]);
    }
    const std::vector<TPublic> publics = ReadPublics(file, code);
    // The ELF handle must outlive both readers, as the debug handle is built on it. The collected
    // lists own their strings and stay valid afterwards.
    elf_end(file);
    close(fd);
    if (!WriteMap(argv[2], code, ranges, lines, publics)) {
        std::fprintf(stderr, "mapgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
