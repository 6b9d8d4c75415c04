/*
 * Writes a request back by passing its name and then its arguments to the stream's encoder, each
 * by the call that fits its kind. The request opened at the start is closed by endRequest once the
 * arguments are through.
 */
#include "VerbatimRequest.h"

#include "RibStream.h"

namespace ri::reader {

bool writeVerbatim(const std::string& name, const std::vector<Argument>& arguments, std::size_t count) {
    RibStream* stream = RibStream::current(name.c_str());
    if (!stream) return false;
    RibEncoder& e = stream->request(std::string_view(name));
    std::vector<const char*> strings;
    // Only the first `count` arguments are written, and `count` must not exceed the size of the
    // vector.
    for (std::size_t i = 0; i < count; ++i) {
        const Argument& a = arguments[i];
        switch (a.kind) {
            case Argument::Kind::Number:
                // The integral flag tells which of the two vectors holds the value, so integers go
                // out without passing through a float.
                if (a.integral)
                    e.integer(a.integers[0]);
                else
                    e.realShowingType(a.reals[0]);
                break;
            case Argument::Kind::String:
                e.string(a.strings[0]);
                break;
            case Argument::Kind::Numbers:
                if (a.integral)
                    e.integers(a.integers.data(), a.integers.size());
                else
                    e.realsShowingType(a.reals.data(), a.reals.size());
                break;
            case Argument::Kind::Strings:
                strings.clear();
                // The pointers borrow from the argument's own strings, which stay unchanged during
                // the call.
                for (const std::string& s : a.strings) strings.push_back(s.c_str());
                e.strings(strings.data(), strings.size());
                break;
            case Argument::Kind::EmptyArray:
                // With no elements to show a type, an empty array goes out as zero reals.
                e.realsShowingType(nullptr, 0);
                break;
        }
    }
    stream->endRequest(name.c_str());
    return true;
}

}  // namespace ri::reader
