/*
 * Records the requests between an ArchiveBegin and its matching ArchiveEnd as RIB text, which find
 * later hands back by name. While recording, observe writes each request out again from its parsed
 * arguments. The byte limit covers stored definitions and the open one together.
 */
#include "InlineArchives.h"

#include <charconv>
#include <cstdio>

#include "ReadSession.h"

namespace ri::reader {

namespace {

void appendReal(std::string& text, RtFloat value) {
    char digits[32];
    // to_chars gives the shortest digits that read back as the same value. The test below leaves
    // 0.5, 1e+20, inf and nan alone and turns 2 into 2.0.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const std::string_view written(digits, static_cast<std::size_t>(end - digits));
    text += written;
    // "2" would read back as an integer; a request that keeps its arguments as read
    // (one this library does not know) would change.
    if (written.find_first_of(".eEn") == std::string_view::npos) text += ".0";
}

void appendString(std::string& text, const std::string& value) {
    text += '"';
    for (const unsigned char c : value) {
        if (c == '"' || c == '\\') {
            text += '\\';
            text += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            // Backslash, three digits and the terminator fill five bytes; a newline becomes \012.
            // The fixed width keeps a following digit out of the escape.
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            text += octal;
        } else {
            text += static_cast<char>(c);
        }
    }
    text += '"';
}

void appendNumbers(std::string& text, const Argument& a) {
    // The size of reals sets the count for integers too, so the two lists must run in parallel.
    for (std::size_t i = 0; i < a.reals.size(); ++i) {
        if (i > 0) text += ' ';
        if (a.integral)
            text += std::to_string(a.integers[i]);
        else
            appendReal(text, a.reals[i]);
    }
}

void appendRequest(std::string& text, const std::string& request, const std::vector<Argument>& arguments,
                   std::size_t count) {
    text += request;
    for (std::size_t i = 0; i < count; ++i) {
        const Argument& a = arguments[i];
        text += ' ';
        if (a.isArray()) text += '[';
        if (a.holdsStrings()) {
            for (std::size_t s = 0; s < a.strings.size(); ++s) {
                if (s > 0) text += ' ';
                appendString(text, a.strings[s]);
            }
        } else {
            appendNumbers(text, a);
        }
        if (a.isArray()) text += ']';
    }
    text += '\n';
}

}  // namespace

void InlineArchives::observe(const std::string& request, const std::vector<Argument>& arguments, std::size_t count,
                             int depth, bool taken) {
    if (depth_ == 0) {
        // A definition in a branch the renderer does not take defines nothing.
        if (!taken || request != "ArchiveBegin" || count == 0 || arguments[0].kind != Argument::Kind::String) return;
        name_ = arguments[0].strings.front();
        text_.clear();
        depth_ = 1;
        readDepth_ = depth;
        return;
    }
    // From here on taken is not consulted, so requests in untaken branches are recorded too.
    if (depth != readDepth_) return;
    // A nested definition stays part of the outer text: its begin raises depth_ to 2, its end
    // lowers it to 1 and is recorded, and the outer end reaches 0 and stores everything.
    if (request == "ArchiveBegin") ++depth_;
    if (request == "ArchiveEnd" && --depth_ == 0) {
        bytes_ += text_.size();
        defined_[name_] = std::make_shared<const std::string>(std::move(text_));
        text_ = std::string();
        return;
    }
    if (full_) return;
    // The old length lets a request that passes the limit be dropped whole: with a limit of 100,
    // 70 bytes stored and 25 open, a 10-byte request makes 105 and is cut back to 25.
    const std::size_t before = text_.size();
    appendRequest(text_, request, arguments, count);
    const std::uint64_t limit = currentReadOptions().limits.maxTextBytes;
    if (bytes_ + text_.size() > limit) {
        // Kept short rather than not at all; the definition is written to the output whole.
        text_.resize(before);
        full_ = true;
        reportReadProblem("ArchiveBegin \"" + name_ + "\": inline archives hold more than " + std::to_string(limit) +
                          " bytes; the rest is not kept for ReadArchive");
    }
}

std::shared_ptr<const std::string> InlineArchives::find(const std::string& name) const {
    const auto found = defined_.find(name);
    return found == defined_.end() ? nullptr : found->second;
}

}  // namespace ri::reader
