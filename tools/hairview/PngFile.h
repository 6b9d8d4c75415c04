// Writes a picture as an 8-bit RGB PNG file. A file is written beside its name and put
// in place only once complete, so a failed write leaves no partial picture behind and
// an earlier file as it was.
#pragma once

#include <string>

#include "Image.h"

namespace hairview {

// False, with a one-line reason naming the path, when the file could not be written.
bool writePng(const std::string& path, const Image& image, std::string& error);

}  // namespace hairview
