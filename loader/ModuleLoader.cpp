#include "ModuleLoader.h"

#include <cstdio>

namespace {

// The line after the fixed message: the system's own words for the failure (a library
// that the bridge needs is missing, a file of the wrong architecture, an undefined
// symbol), without which "not found" is all a user learns about a file that is there.
void printSystemReason(const std::string& moduleName) {
    const std::string why = os::lastLibraryError();
    std::fprintf(stderr, "Module %s: %s\n", moduleName.c_str(), why.empty() ? "the system gave no reason" : why.c_str());
}

}  // namespace

ModuleLoader::~ModuleLoader() { Close(); }

void ModuleLoader::Close() {
    if (handle != nullptr) os::closeLibrary(handle);
    handle = nullptr;
    entry = nullptr;
}

bool ModuleLoader::Open(const char* module, const char* entryPoint) {
    Close();
    moduleName = module != nullptr ? module : "";
    entryName = entryPoint != nullptr ? entryPoint : "";
    return Resolve();
}

bool ModuleLoader::Resolve() {
    if (moduleName.empty() || entryName.empty()) return false;
    // A loader that is resolved again must not leak the library it already holds.
    Close();
    handle = os::openLibrary(moduleName.c_str());
    if (handle == nullptr) {
        std::fprintf(stderr, "Module %s not found\n", moduleName.c_str());
        printSystemReason(moduleName);
        std::fflush(stderr);
        return false;
    }
    entry = reinterpret_cast<Entry>(os::findSymbol(handle, entryName.c_str()));
    if (entry == nullptr) {
        std::fprintf(stderr, "Entry point %s in module %s not found\n", entryName.c_str(), moduleName.c_str());
        // Asked before the library is freed, which may reset the reason.
        printSystemReason(moduleName);
        os::closeLibrary(handle);
        handle = nullptr;
        std::fflush(stderr);
        return false;
    }
    return true;
}
