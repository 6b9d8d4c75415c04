// What the Windows files of os/ share: the system's words for an error, names as the
// wide-character calls take them, and the rule for what counts as a regular file.
#pragma once

#include <windows.h>

#include <string>

namespace os::windows {

// The system's message for an error code (FormatMessageA), on one line.
std::string systemMessage(DWORD error);

// A name as the wide-character calls take it, converted as the narrow calls
// (fopen, LoadLibraryA) read it: in the process's code page.
std::wstring wide(const std::string& name);

// Appends one argument to a command line (after a blank, unless the line is empty) as
// the C runtime of the started program splits it back: quoted when it holds blanks or
// quotes, a quote escaped by a backslash, and backslashes doubled only where a quote
// follows them.
void appendCommandLineArgument(std::wstring& line, const std::wstring& argument);

// Why `path` is no regular file to open, without opening anything that could block or
// answer (a device name such as CON or NUL in any folder, "\\.\" names such as
// "\\.\pipe\x"), or empty when it is a regular file or does not exist, which an opening
// then reports in its own words.
std::string notRegularFile(const std::string& path);

}  // namespace os::windows
