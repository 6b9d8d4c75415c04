#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "os/FileReplacement.h"
#include "os/InterruptionCleanup.h"
#include "os/NewFileName.h"
#include "os/Platform.h"
#include "os/WindowsFiles.h"

namespace os {

namespace {

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\:");
    if (slash == std::string::npos) return std::string();
    return path.substr(0, slash + 1);
}

// The limit of the folder's volume on a name's length, in UTF-16 units (255 on NTFS
// and FAT32's long names).
std::size_t longestName(const std::string& folder) {
    wchar_t volume[MAX_PATH + 1] = {0};
    DWORD longest = 0;
    if (GetVolumePathNameW(windows::wide(folder.empty() ? "." : folder).c_str(), volume, MAX_PATH + 1) &&
        GetVolumeInformationW(volume, nullptr, 0, nullptr, &longest, nullptr, nullptr, 0) && longest > 0)
        return longest;
    return 255;
}

// UTF-16 units, as the file system counts them; a name that ends inside a character of
// several bytes is no whole name.
std::size_t utf16UnitsOf(const std::string& name) {
    const int n =
        MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, name.data(), static_cast<int>(name.size()), nullptr, 0);
    return n > 0 || name.empty() ? static_cast<std::size_t>(n) : SIZE_MAX;
}

}  // namespace

bool writesToStandardOutput(const std::string& path) {
    if (path == "-") return true;
    // CONOUT$ and a file that standard output is redirected to: the same file by its
    // volume and index.
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    BY_HANDLE_FILE_INFORMATION outputIdentity{}, namedIdentity{};
    if (output == nullptr || output == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(output, &outputIdentity))
        return false;
    if (!windows::notRegularFile(path).empty()) return false;
    const HANDLE named = CreateFileW(windows::wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(named, &namedIdentity);
    CloseHandle(named);
    return known && namedIdentity.dwVolumeSerialNumber == outputIdentity.dwVolumeSerialNumber &&
           namedIdentity.nFileIndexHigh == outputIdentity.nFileIndexHigh &&
           namedIdentity.nFileIndexLow == outputIdentity.nFileIndexLow;
}

FileReplacement::~FileReplacement() { discard(); }

bool FileReplacement::begin(const std::string& path, std::string* why) {
    discard();
    writePath_ = path;
    target_ = path;
    standardOutput_ = path == "-";
    if (standardOutput_) return true;
    // Devices (NUL, CON) and pipes are written where they are; so is a directory, whose
    // opening then says why.
    if (!windows::notRegularFile(path).empty()) return true;
    const DWORD attributes = GetFileAttributesW(windows::wide(path).c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;

    static std::atomic<unsigned> serial{0};
    const std::string folder = folderOf(target_);
    const std::string base = target_.substr(folder.size());
    const std::size_t longest = longestName(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = folder + newFileName(base, static_cast<unsigned long>(_getpid()),
                                                           serial.fetch_add(1), longest, utf16UnitsOf);
        // An interruption removes the new file once it is recorded, and must not come
        // between its making and its record.
        InterruptionsHeld held;
        // Made only to hold the name: the writer opens it by name (openForWriting). No
        // handle of ours stays open on it, since Windows refuses to replace a file that
        // is open, and the new file may itself be the target of another replacement (a
        // program writing onto its input hands its new file's name to the RIB writer).
        // Shared for deletion, so that an interruption can remove it while it is written.
        const HANDLE file = CreateFileW(windows::wide(candidate).c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            if (why) *why = "cannot open \"" + path + "\" for writing: " + windows::systemMessage(error);
            return false;
        }
        CloseHandle(file);
        interruptionRecord_ = removeOnInterruption(candidate);
        existed_ = exists;
        writePath_ = candidate;
        replacing_ = true;
        return true;
    }
    if (why) *why = "cannot open \"" + path + "\" for writing: too many left-over files beside it";
    return false;
}

std::FILE* FileReplacement::openForWriting() {
    if (standardOutput_) {
        // A copy of the descriptor, so that the writer's fclose leaves the process's
        // standard output open; in binary, as every output of ours.
        const int copy = _dup(_fileno(stdout));
        std::FILE* file = copy >= 0 ? _fdopen(copy, "wb") : nullptr;
        if (copy >= 0 && !file) _close(copy);
        if (file) _setmode(copy, _O_BINARY);
        return file;
    }
    // Shared for deletion, so that an interruption can remove the new file while it is
    // being written; not inherited by programs started from here.
    const HANDLE handle = CreateFileW(windows::wide(writePath_).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "wb");
    if (!file) _close(descriptor);
    return file;
}

bool FileReplacement::commit(std::string* why) {
    if (!replacing_) return true;
    // rename() refuses an existing target on Windows; this replaces it in one step, the
    // new file written through to disk before the name changes.
    if (!MoveFileExW(windows::wide(writePath_).c_str(), windows::wide(target_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        if (why)
            *why = "cannot put the new file in place of \"" + target_ + "\": " + windows::systemMessage(GetLastError());
        discard();
        return false;
    }
    forgetOnInterruption(interruptionRecord_);
    interruptionRecord_ = -1;
    replacing_ = false;
    return true;
}

void FileReplacement::discard() {
    if (replacing_) DeleteFileW(windows::wide(writePath_).c_str());
    forgetOnInterruption(interruptionRecord_);
    interruptionRecord_ = -1;
    replacing_ = false;
}

}  // namespace os
