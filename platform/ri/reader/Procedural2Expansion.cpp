// Procedural2 as a renderer expands it: the generator and its data are a parameter
// list. The archive readers are this library's to run; "DynamicLoad" loads a plug-in
// through the renderer's own plug-in interface, which is not the three C entry points
// of Procedural "DynamicLoad", so it is carried to the output as read.
#include <optional>
#include <string>
#include <string_view>

#include "ParameterDeclaration.h"
#include "Procedurals.h"
#include "ReadSession.h"

namespace ri::reader {

namespace {

// The value of "filename" given as a string: "string filename" inline, or the bare name
// that the generators' own declaration types as a string.
const char* fileNamed(RtInt n, RtToken tokens[], RtPointer values[]) {
    for (RtInt i = 0; i < n; ++i) {
        if (!tokens[i] || !values[i]) continue;
        if (isInlineDeclaration(tokens[i])) {
            const std::optional<ParameterDeclaration> declared = parseInlineDeclaration(tokens[i], nullptr);
            if (!declared || declared->name != "filename" || declared->type != ParameterType::String) continue;
        } else if (std::string_view(tokens[i]) != "filename") {
            continue;
        }
        return *static_cast<const char* const*>(values[i]);
    }
    return nullptr;
}

// The level of detail an expanded procedural is asked for, as for Procedural.
constexpr RtFloat kExpansionDetail = 1.0f;

}  // namespace

bool expandProcedural2(RtToken generator, RtInt n, RtToken tokens[], RtPointer values[]) {
    if (!currentReadOptions().expandProcedurals || !generator) return false;
    const std::string_view name(generator);
    if (name == "DelayedReadArchive" || name == "DelayedReadArchive2") {
        const char* file = fileNamed(n, tokens, values);
        if (!file) {
            reportReadProblem(std::string("Procedural2 \"") + generator +
                              "\": no \"string filename\" to read; written as read");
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
