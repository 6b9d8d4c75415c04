/*
 * Judges a name before opening it, then asks the open handle again, and only then holds the size
 * against the budget. openInputDescriptor goes through openInputFile and keeps just a duplicate
 * descriptor; openReadDescriptor stands apart and turns away directories alone, so that pipes and
 * devices pass.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "os/InputFile.h"
#include "os/Platform.h"
#include "os/WindowsFiles.h"

namespace os {

InputFile openInputFile(const char* path, std::uint64_t maxBytes, std::string* why) {
    InputFile input;
    // Returns `input` as it stands, so it may be called only while `input.file` is still null; an
    // open file must be closed first.
    const auto fail = [&](std::string text) {
        if (why) *why = std::move(text);
        return input;
    };
    if (path == nullptr || *path == '\0') return fail("no file name");
    // Judged by the name first: opening a device or pipe name may wait or answer.
    const std::string problem = windows::notRegularFile(path);
    if (!problem.empty()) return fail(problem);
    std::FILE* file = openFile(path, "rb");
    if (!file) return fail(std::strerror(errno));
    // A name can still lead elsewhere (a link to a device); the handle tells.
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    LARGE_INTEGER size{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size)) {
        std::fclose(file);
        return fail("not a regular file (a device, pipe or socket)");
    }
    const std::uint64_t bytes = static_cast<std::uint64_t>(size.QuadPart);
    // The budget itself is allowed: with 100 as `maxBytes`, 100 bytes pass and 101 are refused.
    if (bytes > maxBytes) {
        std::fclose(file);
        return fail("is " + std::to_string(bytes) + " bytes, more than the " + std::to_string(maxBytes) + " allowed");
    }
    input.file = file;
    input.size = bytes;
    return input;
}

int openInputDescriptor(const char* path, std::string* why) {
    // No 64-bit size exceeds UINT64_MAX, so the budget check never refuses here.
    InputFile input = openInputFile(path, UINT64_MAX, why);
    if (!input.file) return -1;
    // The descriptor outlives the stream that opened it.
    const int descriptor = _dup(_fileno(input.file));
    std::fclose(input.file);
    if (descriptor < 0 && why) *why = std::strerror(errno);
    return descriptor;
}

int openReadDescriptor(const char* path, std::string* why) {
    const DWORD attributes = GetFileAttributesW(windows::wide(path).c_str());
    // Attributes that cannot be read are no refusal: _open below then decides, and its errno gives
    // the reason.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (why) *why = "is a directory";
        return -1;
    }
    const int descriptor = _open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (descriptor < 0 && why) *why = std::strerror(errno);
    return descriptor;
}

}  // namespace os
