// ModuleLoader: loads one library by file name and resolves one exported entry point
// in it, and frees the library again when closed, reopened or destroyed.
#pragma once

#include <string>

#include "os/Platform.h"

struct IPrman;

class ModuleLoader {
  public:
    // The entry points this system resolves are factories without arguments.
    using Entry = IPrman* (*)();

    ModuleLoader() = default;
    ~ModuleLoader();
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    // Frees the library, if one is loaded; keeps the names.
    void Close();
    // Closes, keeps copies of the names and resolves; true when entry is set. A
    // second Open frees the first library before loading, even under the same name.
    bool Open(const char* moduleName, const char* entryName);
    // Loads moduleName and finds entryName in it. Empty names fail silently; a
    // missing library or entry point fails with a message on the error stream.
    bool Resolve();

    // Users test entry for null rather than the result of Open, so these stay public.
    std::string moduleName;
    std::string entryName;
    os::LibraryHandle handle = nullptr;
    // Valid, like everything obtained through it, only while handle is loaded.
    Entry entry = nullptr;
};
