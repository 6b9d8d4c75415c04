#include "os/WindowsFiles.h"

#include <cctype>
#include <cstring>

namespace os::windows {

namespace {

// The names Windows keeps for devices in every folder, with any ending: "nul.txt" and
// "C:\work\con" are the devices too.
bool isDeviceName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\:");
    std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
    base = base.substr(0, base.find('.'));
    while (!base.empty() && (base.back() == ' ')) base.pop_back();
    for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : kDevices)
        if (base == device) return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// "\\.\" names a device or pipe; "\\?\" passes a path on unchanged, which names a file
// only when a drive ("\\?\C:\x") or a share ("\\?\UNC\server\share") follows.
bool isDeviceNamespace(const std::string& path) {
    if (path.size() < 4 || !isSeparator(path[0]) || !isSeparator(path[1]) || !isSeparator(path[3])) return false;
    if (path[2] == '.') return true;
    if (path[2] != '?') return false;
    const std::string rest = path.substr(4);
    const bool drive = rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':';
    const bool share = rest.size() >= 4 && (rest.compare(0, 3, "UNC") == 0 || rest.compare(0, 3, "unc") == 0) &&
                       isSeparator(rest[3]);
    return !drive && !share;
}

}  // namespace

std::string systemMessage(DWORD error) {
    char* text = nullptr;
    const DWORD n = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string message = n > 0 && text ? std::string(text, n) : "error " + std::to_string(error);
    if (text) LocalFree(text);
    for (char& c : message)
        if (c == '\r' || c == '\n') c = ' ';
    while (!message.empty() && (message.back() == ' ' || message.back() == '.')) message.pop_back();
    return message;
}

void appendCommandLineArgument(std::wstring& line, const std::wstring& argument) {
    if (!line.empty()) line += L' ';
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

std::wstring wide(const std::string& name) {
    const int n = MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(n), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), &text[0], n);
    return text;
}

std::string notRegularFile(const std::string& path) {
    if (isDeviceNamespace(path) || isDeviceName(path)) return "not a regular file (a device, pipe or socket)";
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::string();
        // Something is there that has no attributes to give: Wine answers so for a Unix
        // device or FIFO reached through a drive (Z:\dev\full). Its kind comes from a
        // handle opened without access, which neither reads, writes nor waits.
        const HANDLE handle = CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return std::string();
        const DWORD type = GetFileType(handle);
        CloseHandle(handle);
        return type == FILE_TYPE_DISK ? std::string() : "not a regular file (a device, pipe or socket)";
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "is a directory";
    if (attributes & FILE_ATTRIBUTE_DEVICE) return "not a regular file (a device, pipe or socket)";
    return std::string();
}

}  // namespace os::windows
