#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "Procedurals.h"
#include "ReadSession.h"
#include "SearchPath.h"
#include "VariableSubstitution.h"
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

// The procedural search path; "@", and the path when none is set, stand for the folder
// of this renderer library.
std::vector<std::string> proceduralFolders() {
    const std::string library =
        std::filesystem::path(os::modulePathOf(reinterpret_cast<const void*>(&dynamicLoad))).parent_path().string();
    return searchFolders("procedural", {library});
}

// The file a renderer would load for a procedural library's name: in each folder of the
// search path, the name as given and then with the platform's library ending appended
// (".so", or ".dll" on Windows). A name with a folder in it is looked for where it says.
// Empty when there is none.
std::string findLibrary(const std::string& name, std::string* why) {
    std::vector<std::string> folders;
    if (std::filesystem::path(name).has_parent_path())
        folders.emplace_back();
    else
        folders = proceduralFolders();
    for (const std::string& folder : folders) {
        const std::filesystem::path base = folder.empty() ? std::filesystem::path(name) : std::filesystem::path(folder) / name;
        for (const std::string& candidate : {base.string(), os::platformLibraryName(base.string() + ".dll")}) {
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error)) return candidate;
        }
    }
    *why = folders.size() == 1 && folders.front().empty()
               ? "cannot load it: no such file"
               : "cannot load it: not found in the procedural search path \"" + joinedFolders(folders) + "\"";
    return std::string();
}

// Each procedural library is loaded once per process and stays loaded: the blind data
// it hands out may be held by procedurals not yet expanded, and a renderer keeps its
// plug-ins for the whole run.
const ProceduralLibrary* libraryNamed(const std::string& name, std::string* why) {
    static std::mutex guard;
    static auto* loaded = new std::map<std::string, ProceduralLibrary>;  // never freed, as the libraries
    const std::string file = findLibrary(name, why);
    if (file.empty()) return nullptr;
    std::lock_guard<std::mutex> lock(guard);
    const auto found = loaded->find(file);
    if (found != loaded->end()) return &found->second;
    os::LibraryHandle handle = os::openLibraryFile(file.c_str());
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
    return &loaded->emplace(file, library).first->second;
}

}  // namespace

bool expandDynamicLoad(char* const* strings, RtFloat detail) {
    if (!strings || !strings[0] || !strings[1]) {
        reportReadProblem("DynamicLoad: needs a library and a parameter string; nothing emitted");
        return false;
    }
    // An empty name would open the program itself and look the entry points up in
    // everything it has loaded.
    const std::string name = substituteVariables(strings[0]);
    if (name.empty()) {
        reportReadProblem("DynamicLoad: the library name is empty; nothing emitted");
        return false;
    }
    std::string why;
    const ProceduralLibrary* library = libraryNamed(name, &why);
    if (!library) {
        reportReadProblem(std::string("DynamicLoad \"") + strings[0] + "\": " + why + "; nothing emitted");
        return false;
    }
    // Null blind data is the library declining the parameters: nothing is made of the
    // procedural, which the caller must hear of (the library may have said why).
    RtPointer blind = library->convertParameters(strings[1]);
    if (!blind) {
        reportReadProblem(std::string("DynamicLoad \"") + strings[0] + "\": its ConvertParameters declined \"" +
                          strings[1] + "\"; nothing emitted");
        return false;
    }
    const ExpansionScope scope;
    library->subdivide(blind, detail);
    library->free(blind);
    return true;
}

void dynamicLoad(RtPointer data, RtFloat detail) { expandDynamicLoad(static_cast<char* const*>(data), detail); }

}  // namespace ri::reader
