// Procedural2 as a renderer expands it: the generator and its data are a parameter
// list. The archive readers are this library's to run; "DynamicLoad" loads a plug-in
// through the renderer's own plug-in interface, which is not the three C entry points
// of Procedural "DynamicLoad", so it is carried to the output as read.
#include <optional>
#include <string>
#include <string_view>

#include "Procedurals.h"
#include "ReadSession.h"
#include "RibStream.h"
#include "UndeclaredParameters.h"

namespace ri::reader {

namespace {

// Where the data names the file to read: the value of "filename" when the stream
// takes it for a string, as it writes it (carried undeclared with the shape it shows,
// or declared inline, by Declare or by the generators' own declaration). Any other
// "filename" is no name to read: `found` says whether one was given at all.
const char* fileNamed(RtInt n, RtToken tokens[], RtPointer values[], bool& found) {
    found = false;
    RibStream* stream = RibStream::active();
    for (RtInt i = 0; i < n; ++i) {
        if (!tokens[i] || !values[i]) continue;
        bool isString = false;
        if (const UndeclaredParameter* carried = findUndeclared(tokens[i])) {
            if (std::string_view(tokens[i]) != "filename") continue;
            isString = carried->storage == ValueStorage::String && carried->count > 0;
        } else {
            std::string why;
            const auto resolved =
                stream ? stream->declarations().resolve(tokens[i], ClassCounts{}, stream->sizing().colorSamples, &why,
                                                        ParameterScope{"Procedural2", ""})
                       : std::nullopt;
            if (!resolved || resolved->declaration.name != "filename") continue;
            isString = resolved->storage == ValueStorage::String && resolved->valueCount > 0;
        }
        found = true;
        if (isString) return *static_cast<const char* const*>(values[i]);
    }
    return nullptr;
}

// The level of detail an expanded procedural is asked for, as for Procedural.
constexpr RtFloat kExpansionDetail = 1.0f;

}  // namespace

bool expandProcedural2(RtToken generator, RtInt n, RtToken tokens[], RtPointer values[]) {
    if (!expandsHere() || !generator) return false;
    const std::string_view name(generator);
    if (name == "DelayedReadArchive" || name == "DelayedReadArchive2") {
        bool found = false;
        const char* file = fileNamed(n, tokens, values, found);
        if (!file) {
            reportReadProblem(std::string("Procedural2 \"") + generator + "\": " +
                              (found ? "its \"filename\" is not a string" : "no \"string filename\" to read") +
                              "; written as read");
            return false;
        }
        char* strings[] = {const_cast<char*>(file)};
        return expandDelayedReadArchive(strings, kExpansionDetail);
    }
    if (name == "DynamicLoad") {
        noteRead("Procedural2 DynamicLoad",
                 "Procedural2 \"DynamicLoad\" runs through the renderer's own plug-in interface, not the "
                 "ConvertParameters, Subdivide and Free of Procedural \"DynamicLoad\"; carried as read");
        return false;
    }
    noteRead(std::string("Procedural2 ") + generator,
             std::string("Procedural2 \"") + generator + "\" is not a generator this library runs; carried as read");
    return false;
}

}  // namespace ri::reader
