// A strands file read one strand at a time: a line of shaping options per strand over
// the command line's, blank lines and '#' comments skipped. Strands are handed out as
// they are read, so a file of a million strands never sits in memory whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/hairshape/StrandOptions.h"

// Budgets far above any real list (a strand's line is some hundred bytes): a file of at
// most 4 GiB, lines of at most 64 KiB and at most 16,777,216 strands. Each is checked as
// the file is read, before a longer line or another strand is taken.
constexpr std::uint64_t kLargestStrandListBytes = std::uint64_t(4) << 30;
constexpr size_t kLongestStrandLine = 64 * 1024;
constexpr std::uint64_t kMostStrands = std::uint64_t(1) << 24;

class StrandList {
  public:
    StrandList() = default;
    ~StrandList();
    StrandList(const StrandList&) = delete;
    StrandList& operator=(const StrandList&) = delete;

    // Opens a regular file within the budget (os::openInputFile): a directory, a FIFO or
    // a device such as /dev/zero is refused by name, without waiting on it.
    bool open(const std::string& path, std::string& error);

    // The next strand, as `base` changed by its line. False at the end of the file with
    // `error` empty, or on a bad line or a broken budget with "FILE:LINE: why" in `error`;
    // a file without a single strand is an error too.
    bool next(const StrandOptions& base, StrandOptions& strand, std::string& error);

  private:
    // One line without its end into `line`; false at the end of the file.
    bool readLine(std::string& line, std::string& error);

    std::string path_;
    std::FILE* file_ = nullptr;
    std::uint64_t lineNumber_ = 0;
    std::uint64_t strands_ = 0;
};
