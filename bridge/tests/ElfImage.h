// What a shared library offers to and asks of the dynamic loader, read from its file:
// the symbols other modules can bind to, and the libraries it names as needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ElfImage {
    // Defined dynamic symbols with global or weak binding and default or protected
    // visibility: exactly what another module can bind to.
    std::vector<std::string> exports;
    // The full symbol table, local symbols included; empty when the file was stripped of
    // it. Values are addresses relative to where the library is loaded.
    struct Symbol {
        std::string name;
        std::uintptr_t value;
        std::size_t size;
    };
    std::vector<Symbol> symbols;
    // The DT_NEEDED entries, in file order.
    std::vector<std::string> needed;
    // Empty when the file was read; otherwise why it could not be.
    std::string error;
};

// Reads an ELF file of this process's own class (32- or 64-bit).
ElfImage readElfImage(const std::string& path);
