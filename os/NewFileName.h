// The name of the new file that a replacement writes beside its target and renames onto
// it once complete (os/FileReplacement.h), the same on every platform: a dot, the
// target's name, and a suffix that makes the file this process's own.
#pragma once

#include <cstddef>
#include <string>

namespace os {

// How many units of a folder's limit on a name `name` takes (bytes on POSIX, UTF-16
// units on Windows), or more than any limit when `name` is no whole name there, such as
// one that ends inside a character cut in two.
using NameUnits = std::size_t (*)(const std::string& name);

// The new file's name for the target named `base`, from the process `process` with its
// `serial`th new file. Where the whole would pass the folder's limit of `longest`
// units, the target's name is cut short ahead of the suffix, a whole character at a
// time: a legal name of 250 characters must still be writable.
std::string newFileName(const std::string& base, unsigned long process, unsigned serial, std::size_t longest,
                        NameUnits unitsOf);

}  // namespace os
