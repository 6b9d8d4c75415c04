// What a Windows DLL offers to the loader, read from its file: the names in its export
// table, the counterpart of ElfImage's exports.
#pragma once

#include <string>
#include <vector>

struct PeImage {
    // The names the export table offers, in the table's order.
    std::vector<std::string> exports;
    // Empty when the file was read; otherwise why it could not be.
    std::string error;
};

// Reads a PE file, 32- or 64-bit.
PeImage readPeImage(const std::string& path);
