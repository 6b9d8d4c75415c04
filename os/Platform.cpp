#include "os/Platform.h"

#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace os {

namespace {

bool endsWith(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        const char a = text[text.size() - n + i];
        const char b = suffix[i];
        if (a != b && !(a >= 'A' && a <= 'Z' && a - 'A' + 'a' == b)) return false;
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

#if !defined(_WIN32)
thread_local std::string lastError;
#endif

}  // namespace

std::string platformLibraryName(const std::string& name) {
#if defined(_WIN32)
    return name;
#else
    if (endsWith(name, ".dll") || endsWith(name, ".mll")) return name.substr(0, name.size() - 4) + ".so";
    return name;
#endif
}

LibraryHandle openLibrary(const char* name) {
    if (name == nullptr) return nullptr;
    const std::string file = platformLibraryName(name);
#if defined(_WIN32)
    return LoadLibraryA(file.c_str());
#else
    if (void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
    // dlerror clears itself when read, so it may be asked only once.
    const char* why = dlerror();
    lastError = why ? why : "";
    if (file.find('/') == std::string::npos) {
        const std::string besideUs = directoryOf(modulePathOf(reinterpret_cast<const void*>(&openLibrary))) + file;
        if (void* handle = dlopen(besideUs.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
    }
    return nullptr;
#endif
}

LibraryHandle openLibraryFile(const char* path) {
    if (path == nullptr) return nullptr;
#if defined(_WIN32)
    return LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
#else
    // A name without a folder would be searched for; "./" keeps it the file it names.
    const std::string file = std::strchr(path, '/') ? std::string(path) : "./" + std::string(path);
    if (void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
    const char* why = dlerror();
    lastError = why ? why : "";
    return nullptr;
#endif
}

void* findSymbol(LibraryHandle library, const char* name) {
    if (library == nullptr || name == nullptr) return nullptr;
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
#else
    void* symbol = dlsym(library, name);
    if (symbol == nullptr) {
        const char* why = dlerror();
        lastError = why ? why : "";
    }
    return symbol;
#endif
}

void closeLibrary(LibraryHandle library) {
    if (library == nullptr) return;
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(library));
#else
    dlclose(library);
#endif
}

std::string lastLibraryError() {
#if defined(_WIN32)
    return "error " + std::to_string(GetLastError());
#else
    return lastError;
#endif
}

std::string modulePathOf(const void* addressInside) {
#if defined(_WIN32)
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(addressInside), &module))
        return std::string();
    char path[MAX_PATH] = {0};
    const DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
    return std::string(path, n);
#else
    Dl_info info{};
    if (dladdr(addressInside, &info) == 0 || info.dli_fname == nullptr) return std::string();
    return info.dli_fname;
#endif
}

}  // namespace os
