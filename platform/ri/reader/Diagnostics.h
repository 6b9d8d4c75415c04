// Problems found while reading RIB: one line each on the standard error stream, with
// the file, the line and the request, so that a person can find what went wrong.
// Reads nested in a read (archives, procedurals) add their problems to the outer
// count, so the caller that started reading learns about all of them.
#pragma once

#include <set>
#include <string>

namespace ri::reader {

class Diagnostics {
  public:
    explicit Diagnostics(std::string source) : source_(std::move(source)) {}

    // `request` may be null for problems that belong to no request.
    void problem(int line, const char* request, const std::string& message);
    // A problem without a place in this source (a procedural that could not run).
    void problem(const std::string& message);
    // Something worth knowing that is no problem: the input was reproduced in full
    // (a request or parameter carried as read). Said once per key in a source, so a
    // scene that uses one undeclared shader parameter a thousand times says it once.
    void noteOnce(const std::string& key, int line, const char* request, const std::string& message);
    // Problems already reported by a nested read.
    void add(int problems) { count_ += problems; }
    int count() const { return count_; }
    const std::string& source() const { return source_; }

  private:
    std::string source_;
    int count_ = 0;
    std::set<std::string> noted_;
};

}  // namespace ri::reader
