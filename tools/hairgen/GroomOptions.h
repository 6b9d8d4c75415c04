// What hairgen grows: every setting has a default, and the command line may change any.
#pragma once

#include <string>

#include "Groom.h"

namespace hairgen {

struct GroomOptions {
    hair::GroomSettings groom;
    std::string output;
    // -h/--help or --version asked for: the rest of the line is not looked at.
    bool help = false;
    bool version = false;
};

// Parses the command line (without the program name). Arguments that start with '-'
// are options. False with a one-line reason when an option is unknown, lacks its value,
// or its value is out of range.
bool parseGroomOptions(int argc, const char* const* argv, GroomOptions& options, std::string& error);

extern const char* const kGroomUsage;

}  // namespace hairgen
