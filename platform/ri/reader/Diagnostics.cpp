/*
 * Prints problems and notes to standard error. Both forms of problem end in one counting step,
 * which also charges the read's budget if there is one; notes are neither counted nor charged.
 */
#include "Diagnostics.h"

#include <cstdio>

#include "ReadBudget.h"

namespace ri::reader {

void Diagnostics::problem(int line, const char* request, const std::string& message) {
    // One fprintf per message keeps the line whole when other output interleaves.
    if (request)
        std::fprintf(stderr, "%s:%d: %s: %s\n", source_.c_str(), line, request, message.c_str());
    else
        std::fprintf(stderr, "%s:%d: %s\n", source_.c_str(), line, message.c_str());
    counted(line);
}

void Diagnostics::problem(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    counted(0);
}

void Diagnostics::counted(int line) {
    ++count_;
    // Without a budget problems are only counted, and no number of them prints the giving-up
    // message.
    if (!budget_ || !budget_->takeProblem()) return;
    const auto limit = static_cast<unsigned long long>(budget_->limits().maxProblems);
    if (line > 0)
        std::fprintf(stderr, "%s:%d: too many problems (%llu), giving up\n", source_.c_str(), line, limit);
    else
        std::fprintf(stderr, "%s: too many problems (%llu), giving up\n", source_.c_str(), limit);
}

void Diagnostics::noteOnce(const std::string& key, int line, const char* request, const std::string& message) {
    if (!noted_.insert(key).second) return;
    std::fprintf(stderr, "%s:%d: %s: note: %s\n", source_.c_str(), line, request, message.c_str());
}

}  // namespace ri::reader
