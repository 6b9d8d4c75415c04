// What one read has spent against its limits, nested archives, procedurals and program
// answers included. The first of these limits reached ends the whole read: every file
// in it stops before its next request, so a file that reads itself over and over, or
// a small gzip file that inflates without end, cannot buy hours of work.
#pragma once

#include <cstdint>
#include <string>

#include "ReadLimits.h"

namespace ri::reader {

class ReadBudget {
  public:
    explicit ReadBudget(const ReadLimits& limits) : limits_(limits) {}

    const ReadLimits& limits() const { return limits_; }
    bool exhausted() const { return exhausted_; }

    // Each counts one more of its kind. Past the limit the read is over, and the
    // result says why for the caller to report where it is; else it is empty.
    std::string takeInput();
    std::string takeBytes(std::uint64_t count);
    std::string takeRequest();
    std::string enterBlock();
    void leaveBlock();
    // Counts a reported problem; true for the one that reaches the limit.
    bool takeProblem();

  private:
    std::string stop(std::string why);

    ReadLimits limits_;
    bool exhausted_ = false;
    std::uint64_t inputs_ = 0;
    std::uint64_t bytes_ = 0;
    std::uint64_t requests_ = 0;
    std::uint64_t problems_ = 0;
    int blockDepth_ = 0;
};

}  // namespace ri::reader
