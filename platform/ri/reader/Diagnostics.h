// Problems found while reading RIB: one line each on the standard error stream, with
// the file, the line and the request, so that a person can find what went wrong.
// Reads nested in a read (archives, procedurals) add their problems to the outer
// count, so the caller that started reading learns about all of them. Counts are 64
// bits wide: no number of problems can wrap them back to success.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace ri::reader {

class ReadBudget;

class Diagnostics {
  public:
    // With a budget, the read gives up after the limit of problems it sets.
    explicit Diagnostics(std::string source, ReadBudget* budget = nullptr)
        : source_(std::move(source)), budget_(budget) {}

    // `request` may be null for problems that belong to no request.
    void problem(int line, const char* request, const std::string& message);
    // A problem without a place in this source (a procedural that could not run).
    void problem(const std::string& message);
    // Something worth knowing that is no problem: the input was reproduced in full
    // (a request or parameter carried as read). Said once per key in a source, so a
    // scene that uses one undeclared shader parameter a thousand times says it once.
    void noteOnce(const std::string& key, int line, const char* request, const std::string& message);
    // Problems already reported by a nested read.
    void add(std::uint64_t problems) { count_ += problems; }
    std::uint64_t count() const { return count_; }
    const std::string& source() const { return source_; }

  private:
    void counted(int line);

    std::string source_;
    ReadBudget* budget_;
    std::uint64_t count_ = 0;
    std::set<std::string> noted_;
};

}  // namespace ri::reader
