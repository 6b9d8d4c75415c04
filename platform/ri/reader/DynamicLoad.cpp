#include <map>
#include <mutex>
#include <string>

#include "Procedurals.h"
#include "ReadSession.h"
#include "os/Platform.h"

namespace ri::reader {

namespace {

using ConvertParametersFunc = RtPointer (*)(RtString);
using SubdivideFunc = RtVoid (*)(RtPointer, RtFloat);
using FreeFunc = RtVoid (*)(RtPointer);

struct ProceduralLibrary {
    ConvertParametersFunc convertParameters;
    SubdivideFunc subdivide;
    FreeFunc free;
};

// Each procedural library is loaded once per process and stays loaded: the blind data
// it hands out may be held by procedurals not yet expanded, and a renderer keeps its
// plug-ins for the whole run.
const ProceduralLibrary* libraryNamed(const std::string& name, std::string* why) {
    static std::mutex guard;
    static auto* loaded = new std::map<std::string, ProceduralLibrary>;  // never freed, as the libraries
    std::lock_guard<std::mutex> lock(guard);
    const auto found = loaded->find(name);
    if (found != loaded->end()) return &found->second;
    os::LibraryHandle handle = os::openLibrary(name.c_str());
    if (!handle) {
        *why = "cannot load it: " + os::lastLibraryError();
        return nullptr;
    }
    ProceduralLibrary library{
        reinterpret_cast<ConvertParametersFunc>(os::findSymbol(handle, "ConvertParameters")),
        reinterpret_cast<SubdivideFunc>(os::findSymbol(handle, "Subdivide")),
        reinterpret_cast<FreeFunc>(os::findSymbol(handle, "Free")),
    };
    const char* missing = !library.convertParameters ? "ConvertParameters"
                          : !library.subdivide       ? "Subdivide"
                          : !library.free            ? "Free"
                                                     : nullptr;
    if (missing) {
        os::closeLibrary(handle);
        *why = std::string("it has no entry point ") + missing;
        return nullptr;
    }
    return &loaded->emplace(name, library).first->second;
}

}  // namespace

void dynamicLoad(RtPointer data, RtFloat detail) {
    const auto* strings = static_cast<char* const*>(data);
    if (!strings || !strings[0] || !strings[1]) {
        reportReadProblem("DynamicLoad: needs a library and a parameter string; nothing emitted");
        return;
    }
    // An empty name would open the program itself and look the entry points up in
    // everything it has loaded.
    if (strings[0][0] == '\0') {
        reportReadProblem("DynamicLoad: the library name is empty; nothing emitted");
        return;
    }
    std::string why;
    const ProceduralLibrary* library = libraryNamed(strings[0], &why);
    if (!library) {
        reportReadProblem(std::string("DynamicLoad \"") + strings[0] + "\": " + why + "; nothing emitted");
        return;
    }
    // Null blind data is the library saying it has nothing to make of the parameters.
    RtPointer blind = library->convertParameters(strings[1]);
    if (!blind) return;
    library->subdivide(blind, detail);
    library->free(blind);
}

}  // namespace ri::reader
