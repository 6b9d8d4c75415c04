// Reads RIB into a fresh stream of a chosen encoding and hands back what was written,
// what was reported and how many problems the read counted.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <string>

#include "RibReader.h"
#include "ri.h"
#include "tests/RibTestSupport.h"

namespace ri::test {

struct Encoding {
    const char* name;
    const char* format;
    const char* compression;
};

inline const Encoding kAscii{"ascii", "ascii", "none"};

struct Rewritten {
    std::string file;    // what was written, inflated when it was gzipped
    std::string errors;  // problems and notes, one line each
    int problems = -1;
    std::string body() const { return Written{file, errors}.body(); }
};

inline std::string readMaybeGzipped(const std::string& path) {
    gzFile in = gzopen(path.c_str(), "rb");
    std::string text;
    char chunk[1 << 14];
    for (int n; in && (n = gzread(in, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(n));
    if (in) gzclose(in);
    return text;
}

// Reads `rib` (bytes in any encoding) into a stream written to `path` as `encoding`.
inline Rewritten rewrite(const std::string& rib, const Encoding& encoding, const std::string& path) {
    std::remove(path.c_str());
    Rewritten result;
    ::testing::internal::CaptureStderr();
    RiBegin(const_cast<RtToken>(path.c_str()));
    RtToken format = const_cast<RtToken>(encoding.format);
    RtToken compression = const_cast<RtToken>(encoding.compression);
    RiOption(const_cast<RtToken>("rib"), "format", &format, "compression", &compression, RI_NULL);
    result.problems = readRibMemory(rib.data(), rib.size(), "scene.rib", ReadOptions{});
    RiEnd();
    result.errors = ::testing::internal::GetCapturedStderr();
    result.file = readMaybeGzipped(path);
    std::remove(path.c_str());
    return result;
}

// Whether every line reported is a note, not a problem.
inline bool onlyNotes(const std::string& errors) {
    std::size_t start = 0;
    while (start < errors.size()) {
        const std::size_t end = errors.find('\n', start);
        const std::string line = errors.substr(start, end - start);
        if (line.find(": note: ") == std::string::npos) return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

}  // namespace ri::test
