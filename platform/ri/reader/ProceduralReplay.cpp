#include <cstdlib>
#include <cstring>
#include <string_view>

#include "Procedurals.h"
#include "ReadSession.h"
#include "ri.h"

namespace ri::reader {

namespace {

struct BuiltIn {
    std::string_view name;
    std::size_t strings;
    // What the stream writes the procedural as, and what runs it when expanding.
    RtProcSubdivFunc function;
    bool (*expand)(char* const* strings, RtFloat detail);
};

const BuiltIn* builtInNamed(std::string_view name) {
    static const BuiltIn kBuiltIns[] = {
        {"DelayedReadArchive", 1, RiProcDelayedReadArchive, expandDelayedReadArchive},
        {"RunProgram", 2, RiProcRunProgram, expandRunProgram},
        {"DynamicLoad", 2, RiProcDynamicLoad, expandDynamicLoad},
    };
    for (const BuiltIn& b : kBuiltIns)
        if (b.name == name) return &b;
    return nullptr;
}

// The level of detail an expanded procedural is asked for: without a camera there is
// no screen size to measure, and the stream expands its callers' procedurals at 1.0.
constexpr RtFloat kExpansionDetail = 1.0f;

}  // namespace

RtPointer makeProceduralData(const Span<RtToken>& strings) {
    std::size_t bytes = sizeof(char*) * strings.size;
    for (std::size_t i = 0; i < strings.size; ++i) bytes += std::strlen(strings[i]) + 1;
    char* block = static_cast<char*>(std::malloc(bytes));
    if (!block) return nullptr;
    char** pointers = reinterpret_cast<char**>(block);
    char* text = block + sizeof(char*) * strings.size;
    for (std::size_t i = 0; i < strings.size; ++i) {
        const std::size_t length = std::strlen(strings[i]) + 1;
        std::memcpy(text, strings[i], length);
        pointers[i] = text;
        text += length;
    }
    return block;
}

void replayProcedural(RequestArguments& a) {
    RtToken type = a.string();
    const Span<RtToken> strings = a.stringArray();
    RtFloat* bound = a.reals(6);
    a.expectEnd();
    if (!a.ok()) return;
    const BuiltIn* builtIn = builtInNamed(type);
    if (!builtIn) {
        a.fail(std::string("unknown procedural \"") + type + "\"");
        return;
    }
    if (strings.size != builtIn->strings) {
        a.fail(std::string(type) + " takes " + std::to_string(builtIn->strings) + " string(s), found " +
               std::to_string(strings.size));
        return;
    }
    RtPointer data = makeProceduralData(strings);
    if (!data) {
        a.fail("out of memory");
        return;
    }
    if (expandsHere() && builtIn->expand(static_cast<char* const*>(data), kExpansionDetail)) {
        RiProcFree(data);
    } else {
        // Not expanded: written as read, for a renderer that may have what was missing.
        // The stream frees the data once it has written the request.
        RiProcedural(data, bound, builtIn->function, RiProcFree);
    }
}

}  // namespace ri::reader
