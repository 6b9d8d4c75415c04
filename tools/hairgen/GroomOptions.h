// What hairgen grows: every setting has a default, and the command line may change any.
#pragma once

#include <string>

#include "Groom.h"

namespace hairgen {

struct GroomOptions {
    hair::GroomSettings groom;
    std::string output;
};

// Parses the command line (without the program name). False with a one-line reason
// when an option is unknown, lacks its value, or its value is out of range.
bool parseGroomOptions(int argc, const char* const* argv, GroomOptions& options, std::string& error);

extern const char* const kGroomUsage;

}  // namespace hairgen
