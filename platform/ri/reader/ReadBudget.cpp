/*
 * Keeps the running totals of a read; one that goes past its limit sets a flag that nothing here
 * clears, and the input source polls that flag to stop.
 */
#include "ReadBudget.h"

namespace ri::reader {

std::string ReadBudget::stop(std::string why) {
    exhausted_ = true;
    return why + "; giving up";
}

std::string ReadBudget::takeInput() {
    if (++inputs_ <= limits_.maxInputs) return {};
    return stop("more than " + std::to_string(limits_.maxInputs) + " files and program answers in one read");
}

std::string ReadBudget::takeBytes(std::uint64_t count) {
    // Added before the test, so the chunk that crosses the limit is counted too.
    bytes_ += count;
    if (bytes_ <= limits_.maxBytes) return {};
    return stop("more than " + std::to_string(limits_.maxBytes) + " bytes of RIB in one read");
}

std::string ReadBudget::takeRequest() {
    if (++requests_ <= limits_.maxRequests) return {};
    return stop("more than " + std::to_string(limits_.maxRequests) + " requests in one read");
}

std::string ReadBudget::enterBlock() {
    // Counted even when refused, so a matching leaveBlock still balances.
    if (++blockDepth_ <= limits_.maxBlockDepth) return {};
    return stop("blocks nested more than " + std::to_string(limits_.maxBlockDepth) + " deep");
}

void ReadBudget::leaveBlock() {
    // An End without its Begin is the stream's to report; the depth stays at 0.
    if (blockDepth_ > 0) --blockDepth_;
}

bool ReadBudget::takeProblem() {
    // Equality makes this true only once: with a limit of 1000, the 1000th problem gives true, the
    // 1001st false.
    if (++problems_ != limits_.maxProblems) return false;
    exhausted_ = true;
    return true;
}

}  // namespace ri::reader
