/*
 * Loads a whole ELF file into memory and collects its exported names, its full symbol table and
 * its needed libraries. The file header is checked first, then the section headers are copied out,
 * and each symbol or dynamic section is walked together with the string table it links to. All
 * access to the raw bytes goes through FileBytes. The first failure sets the error and returns at
 * once, so the lists may then be partly filled and a caller must test the error before using them.
 */
#include "ElfImage.h"

#include <link.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// The file's bytes, read only through bounds-checked views: a truncated or damaged file
// gives an error, never a read past the end.
class FileBytes {
  public:
    explicit FileBytes(std::vector<char> bytes) : bytes_(std::move(bytes)) {}

    template <class T>
    bool read(std::size_t offset, T& out) const {
        // The subtraction cannot wrap because the offset was compared with the size first. With
        // 100 bytes, an 8-byte read at offset 96 finds only 4 left and is refused.
        if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T)) return false;
        // Copied rather than cast, since an offset taken from the file need not be aligned for T.
        std::memcpy(&out, bytes_.data() + offset, sizeof(T));
        return true;
    }

    // A NUL-terminated name inside [tableOffset, tableOffset + tableSize).
    bool name(std::size_t tableOffset, std::size_t tableSize, std::size_t index, std::string& out) const {
        if (tableOffset > bytes_.size() || tableSize > bytes_.size() - tableOffset || index >= tableSize) return false;
        const char* begin = bytes_.data() + tableOffset + index;
        // The search stops at the table's end, so an unterminated last name is refused instead of
        // running into the bytes that follow.
        const void* end = std::memchr(begin, '\0', tableSize - index);
        if (end == nullptr) return false;
        out.assign(begin, static_cast<const char*>(end));
        return true;
    }

  private:
    std::vector<char> bytes_;
};

// The binding and visibility fields are packed alike in both classes.
bool visibleDefinition(const ElfW(Sym) & symbol) {
    // The binding is the high four bits: an st_info of 0x12 gives 1, which is STB_GLOBAL.
    const unsigned binding = ELF64_ST_BIND(symbol.st_info);
    const unsigned visibility = ELF64_ST_VISIBILITY(symbol.st_other);
    return symbol.st_shndx != SHN_UNDEF &&
           (binding == STB_GLOBAL || binding == STB_WEAK || binding == STB_GNU_UNIQUE) &&
           (visibility == STV_DEFAULT || visibility == STV_PROTECTED);
}

}  // namespace

ElfImage readElfImage(const std::string& path) {
    ElfImage image;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        image.error = "cannot open " + path;
        return image;
    }
    const FileBytes file(std::vector<char>(std::istreambuf_iterator<char>(in), {}));

    ElfW(Ehdr) header{};
    if (!file.read(0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        image.error = path + " is not an ELF file";
        return image;
    }
    // e_ident has the same place in both classes, so the class can be judged before any field
    // whose position depends on it.
    if (header.e_ident[EI_CLASS] != (sizeof(void*) == 4 ? ELFCLASS32 : ELFCLASS64) ||
        header.e_shentsize != sizeof(ElfW(Shdr))) {
        image.error = path + " is not of this process's class";
        return image;
    }

    std::vector<ElfW(Shdr)> sections(header.e_shnum);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (!file.read(header.e_shoff + i * sizeof(ElfW(Shdr)), sections[i])) {
            image.error = path + ": section headers lie outside the file";
            return image;
        }
    }

    for (const ElfW(Shdr) & section : sections) {
        const bool symbolTable = section.sh_type == SHT_DYNSYM || section.sh_type == SHT_SYMTAB;
        if (!symbolTable && section.sh_type != SHT_DYNAMIC) continue;
        if (section.sh_link >= sections.size()) {
            image.error = path + ": a dynamic section names no string table";
            return image;
        }
        const ElfW(Shdr)& names = sections[section.sh_link];
        const std::size_t entrySize = symbolTable ? sizeof(ElfW(Sym)) : sizeof(ElfW(Dyn));
        // A partial entry at the end is ignored: with 24-byte symbols and a size of 60, only
        // offsets 0 and 24 are read.
        for (std::size_t offset = 0; offset + entrySize <= section.sh_size; offset += entrySize) {
            std::string name;
            if (symbolTable) {
                ElfW(Sym) symbol{};
                if (!file.read(section.sh_offset + offset, symbol) ||
                    !file.name(names.sh_offset, names.sh_size, symbol.st_name, name)) {
                    image.error = path + ": a symbol lies outside the file";
                    return image;
                }
                // Symbol tables open with a reserved nameless entry, which is dropped here.
                if (name.empty()) continue;
                if (section.sh_type == SHT_SYMTAB)
                    image.symbols.push_back({name, symbol.st_value, symbol.st_size});
                else if (visibleDefinition(symbol))
                    image.exports.push_back(name);
            } else {
                ElfW(Dyn) entry{};
                if (!file.read(section.sh_offset + offset, entry)) {
                    image.error = path + ": the dynamic section lies outside the file";
                    return image;
                }
                // DT_NULL ends the dynamic array, whatever the section's size; the outer loop
                // still goes on to the remaining sections.
                if (entry.d_tag == DT_NULL) break;
                if (entry.d_tag != DT_NEEDED) continue;
                if (!file.name(names.sh_offset, names.sh_size, entry.d_un.d_val, name)) {
                    image.error = path + ": a needed library's name lies outside the file";
                    return image;
                }
                image.needed.push_back(name);
            }
        }
    }
    return image;
}
