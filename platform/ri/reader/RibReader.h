// Reading RIB into the current stream: each request read is replayed as this
// library's own Ri call, so reading a file into an open stream writes it out again
// (re-encoded as the stream's options say), with procedurals expanded if asked.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ReadLimits.h"
#include "ri.h"

namespace ri {

struct ReadOptions {
    // Run the built-in procedurals met in the input (and in what they produce) and
    // replay what they make, instead of passing the Procedural requests on.
    bool expandProcedurals = false;
    ReadLimits limits;
};

// Reads a RIB file ("-" is the standard input): ASCII, binary, mixed, or any of these
// gzipped. Returns the number of problems reported on the standard error stream, those
// of nested archives and procedurals included; 0 means everything was replayed as it
// was read.
RI_API std::uint64_t readRibFile(const char* path, const ReadOptions& options);

// The same for RIB held in memory; `name` is what messages call it.
RI_API std::uint64_t readRibMemory(const void* data, std::size_t size, const char* name, const ReadOptions& options);

}  // namespace ri
