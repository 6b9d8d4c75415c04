// How much one read of RIB may cost. RIB comes from anywhere: a few megabytes of gzip
// inflate to gigabytes, a string or an array may never close, an archive may read
// itself three times over, a helper program may never stop talking. Each limit lies
// far above what a real scene needs; reaching one is reported with its number, and
// the read fails.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ri {

struct ReadLimits {
    // --- One file: reaching these stops reading that file ("... exceeds N").
    // The text of one comment, or of all the strings of one request together.
    std::uint64_t maxTextBytes = std::uint64_t(1) << 28;  // 256 MiB
    // Numbers in one request, all its arrays together.
    std::uint64_t maxRequestNumbers = std::uint64_t(1) << 28;  // 268,435,456
    // Strings in one request, all its arrays together.
    std::uint64_t maxRequestStrings = std::uint64_t(1) << 24;  // 16,777,216
    // Arguments of one request outside arrays (a parameter list is two per parameter).
    std::uint64_t maxRequestArguments = std::uint64_t(1) << 20;  // 1,048,576
    // Request names and numbers are at most 128 characters long in any case.
    // Input from a problem up to the next request, which yields nothing: a file that
    // is not RIB at all (a gzip of NULs, a device's contents) is little else.
    std::uint64_t maxBytesWithoutRequest = std::uint64_t(1) << 28;  // 256 MiB

    // --- The whole read, nested archives, procedurals and program answers included:
    // reaching these stops the read ("... giving up").
    // Archives and procedurals read inside one another.
    int maxReadDepth = 32;
    // Blocks (FrameBegin, WorldBegin, AttributeBegin, ...) open at once.
    int maxBlockDepth = 100000;
    // Files and program answers read.
    std::uint64_t maxInputs = 1000000;
    // Bytes of RIB taken in, after decompression.
    std::uint64_t maxBytes = std::uint64_t(1) << 36;  // 64 GiB
    // Requests replayed.
    std::uint64_t maxRequests = std::uint64_t(1) << 34;  // 17,179,869,184
    // Problems reported, as a compiler gives up after too many errors.
    std::uint64_t maxProblems = 1000;

    // --- One RunProgram helper: reaching these stops the helper and its whole
    // process group, and what it answered up to there is kept.
    // How long it may stay silent.
    int programSilenceMilliseconds = 30 * 1000;
    // How long it may run in all.
    int programTotalMilliseconds = 10 * 60 * 1000;
    // How many bytes one answer may hold.
    std::uint64_t maxAnswerBytes = std::uint64_t(4) << 30;  // 4 GiB

    // --- The stream, whoever sets its options: a search path longer than this is
    // refused ("&" stands for the path before, so "&:&" doubles it each time it is set)
    // and the path before is kept; one whose variables make more folders is cut there.
    static constexpr std::size_t maxSearchPathBytes = std::size_t(1) << 16;  // 64 KiB
    static constexpr std::size_t maxSearchPathEntries = 4096;
};

}  // namespace ri
