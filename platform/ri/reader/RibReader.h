// Reading RIB into the current stream: each request read is replayed as this
// library's own Ri call, so reading a file into an open stream writes it out again
// (re-encoded as the stream's options say), with procedurals expanded if asked.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ReadLimits.h"
#include "ri.h"

namespace ri {

class RibEncoder;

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

// Reads a RIB file as readRibFile does, expanding archives, procedurals (when the
// options say) and conditions, into `consumer` in this process instead of into a
// stream: a stream of its own is opened for the read and ended after it, and each
// request a renderer would act on is handed to the consumer as RibEncoder.h describes.
// No stream may be open (RiBegin without RiEnd) on any thread; the problems are counted
// as readRibFile counts them.
RI_API std::uint64_t readRibFileInto(const char* path, const ReadOptions& options, RibEncoder& consumer);

// The same for RIB held in memory; `name` is what messages call it.
RI_API std::uint64_t readRibMemory(const void* data, std::size_t size, const char* name, const ReadOptions& options);

}  // namespace ri
