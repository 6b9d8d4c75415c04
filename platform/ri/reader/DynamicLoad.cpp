#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "OptionStore.h"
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

// The procedural search path as a renderer reads it: Option "searchpath" "procedural",
// folders separated by ':', where "@" stands for the default, the folder of this
// renderer library. Without the option the default alone is searched.
std::vector<std::string> proceduralFolders() {
    std::string path = "@";
    if (const OptionStore* options = currentOptions())
        if (const OptionValue* set = options->find("searchpath:procedural"))
            if (!set->strings.empty()) path = set->strings.front();
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string folder = path.substr(start, end - start);
        if (folder == "@") folder = std::filesystem::path(os::modulePathOf(reinterpret_cast<const void*>(&dynamicLoad)))
                                        .parent_path()
                                        .string();
        if (!folder.empty()) folders.push_back(std::move(folder));
        start = end + 1;
    }
    return folders;
}

// The file a renderer would load for a procedural library's name: in each folder of the
// search path, the name as given and then with ".so" appended. A name with a folder in it
// is looked for where it says. Empty when there is none.
std::string findLibrary(const std::string& name, std::string* why) {
    std::vector<std::string> folders;
    if (name.find('/') != std::string::npos)
        folders.emplace_back();
    else
        folders = proceduralFolders();
    std::string searched;
    for (const std::string& folder : folders) {
        const std::filesystem::path base = folder.empty() ? std::filesystem::path(name) : std::filesystem::path(folder) / name;
        for (const std::string& candidate : {base.string(), base.string() + ".so"}) {
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error)) return candidate;
        }
        searched += (searched.empty() ? "" : ":") + folder;
    }
    *why = folders.size() == 1 && folders.front().empty()
               ? "cannot load it: no such file"
               : "cannot load it: not found in the procedural search path \"" + searched + "\"";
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
