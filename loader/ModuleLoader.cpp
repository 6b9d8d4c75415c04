#include "ModuleLoader.h"

#include <cstdio>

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
        const std::string note = os::loadFailureNote();
        if (!note.empty()) std::fprintf(stderr, "%s\n", note.c_str());
        std::fflush(stderr);
        return false;
    }
    entry = reinterpret_cast<Entry>(os::findSymbol(handle, entryName.c_str()));
    if (entry == nullptr) {
        os::closeLibrary(handle);
        handle = nullptr;
        std::fprintf(stderr, "Entry point %s in module %s not found\n", entryName.c_str(), moduleName.c_str());
        std::fflush(stderr);
        return false;
    }
    return true;
}
