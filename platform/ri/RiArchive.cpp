// Archive records (comments, structure comments, verbatim text) and archive reading.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "SimpleRequests.h"
#include "ri.h"

using namespace ri;

namespace {
// Formats into a buffer that grows to whatever the text needs.
bool formatText(std::vector<char>& text, const char* format, va_list args) {
    va_list again;
    va_copy(again, args);
    const int needed = std::vsnprintf(text.data(), text.size(), format, args);
    if (needed >= 0 && static_cast<std::size_t>(needed) >= text.size()) {
        text.resize(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
    }
    va_end(again);
    return needed >= 0;
}

// A plain comment line whose text begins with '#', spaces before it or not, takes one
// more space after its own '#': written as it is, "#" and "#x" would make "##x", a
// structure comment. Readers take that space off again.
bool needsSpace(bool structure, std::string_view line) {
    if (structure) return false;
    const std::size_t first = line.find_first_not_of(' ');
    return first != std::string_view::npos && line[first] == '#';
}

// Every line of the text becomes a comment line of its own, so that no line break in
// the text can end the comment and leave the rest to be read as requests.
void writeCommentLines(RibStream& stream, bool structure, std::string_view text) {
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find_first_of("\r\n", start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        stream.writeRaw(structure ? "##" : "#");
        if (needsSpace(structure, line)) stream.writeRaw(" ");
        stream.writeRaw(line);
        stream.writeRaw("\n");
        if (end == std::string_view::npos) break;
        // A CR LF pair is one line break.
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
        if (start == text.size()) break;
    }
}
}  // namespace

extern "C" {

RtVoid RiArchiveRecord(RtToken type, const char* format, ...) {
    RibStream* stream = RibStream::current("RiArchiveRecord");
    if (!stream) return;
    if (!type || !format) {
        report("RiArchiveRecord", "needs a record type and a format; ignored");
        return;
    }
    const bool comment = std::strcmp(type, "comment") == 0;
    const bool structure = std::strcmp(type, "structure") == 0;
    const bool verbatim = std::strcmp(type, "verbatim") == 0;
    if (!comment && !structure && !verbatim) {
        report("RiArchiveRecord", "unknown record type \"%s\"; expected comment, structure or verbatim; ignored", type);
        return;
    }
    std::vector<char> text(256);
    va_list args;
    va_start(args, format);
    const bool formatted = formatText(text, format, args);
    va_end(args);
    if (!formatted) {
        report("RiArchiveRecord", "the format could not be applied; ignored");
        return;
    }
    const std::string_view record(text.data());
    if (verbatim)
        stream->writeRaw(record);
    else
        writeCommentLines(*stream, structure, record);
}

RtVoid RiReadArchiveV(RtToken name, RtVoid (*)(RtToken, char*, ...), RtInt n, RtToken tokens[], RtPointer values[]) {
    // The callback receives records of an archive being read; writing the request
    // hands the reading to whoever reads this stream.
    writeNamedList("RiReadArchiveV", Request::ReadArchive, name, n, tokens, values);
}
}
