// Feeds arbitrary bytes to the shader-source reader, straight from memory, as the text
// of a file Slo_SetShader has read. A shader that opens is then walked as a caller
// would walk it, reading every value slo.h promises, so that a record pointing outside
// its storage shows up under the address sanitizer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "ShaderSource.h"
#include "slo.h"

namespace {

volatile std::size_t sink;

// Reads the defaults of one record: `elements` values of its kind.
void readDefaults(const SloArg* arg, int elements) {
    std::size_t seen = std::strlen(arg->name) + std::strlen(arg->space);
    if (arg->type == SLO_TYPE_STRING) {
        for (int e = 0; e < elements; ++e) seen += std::strlen(arg->stringDefaults[e]);
    } else {
        const int count = elements * arg->componentCount;
        for (int i = 0; i < count; ++i) seen += arg->floatDefaults[i] != 0.0f;
    }
    sink = seen;
}

// The first, a middle and the last element: enough to catch an element record that
// points elsewhere without walking a long array on every input.
void readElements(SloArg* arg) {
    const int last = arg->arrayLength - 1;
    for (const int index : {0, last / 2, last}) {
        if (last < 0) break;
        const SloArg* element = Slo_GetArrayArgElement(arg, index);
        if (element == nullptr || element->isArray) __builtin_trap();
        readDefaults(element, 1);
    }
    if (Slo_GetArrayArgElement(arg, arg->arrayLength) != nullptr) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string source(reinterpret_cast<const char*>(data), size);
    if (slo::openShaderSource(source, "fuzz") != 0) return 0;
    sink = std::strlen(Slo_GetName());
    const int count = Slo_GetNArgs();
    for (int id = 1; id <= count; ++id) {
        SloArg* arg = Slo_GetArgById(id);
        if (arg == nullptr || Slo_GetArgByName(arg->name) != arg) __builtin_trap();
        const int elements = arg->isArray && arg->arrayLength > 0 ? arg->arrayLength : 1;
        readDefaults(arg, elements);
        if (arg->isArray) readElements(arg);
    }
    Slo_EndShader();
    return 0;
}
