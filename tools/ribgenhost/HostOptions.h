// What ribgenhost runs: the generator library, the RIB file it writes, the arguments
// it hands the generator and the render settings its host context answers with.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "RibGenHost.h"

namespace ribgenhost {

// One generator argument as a host passes it: a typed name and the address of its
// value (a string pointer or a float).
struct GeneratorArgument {
    std::string name;  // "string FileName", "float Ascii", or plain "FileName" for a string
    std::string text;
    char* textPointer = nullptr;
    RtFloat number = 0.0f;
    bool isString = false;
};

struct HostOptions {
    std::string plugin;
    std::string output;
    // A deque keeps each argument where it is, so the value addresses handed to the
    // generator stay valid as arguments are added.
    std::deque<GeneratorArgument> arguments;
    int times = 1;
    std::string objectName;
    RibGenHostSettings settings;
    // -h/--help or --version asked for: the rest of the line is not looked at.
    bool help = false;
    bool version = false;
};

// Parses the command line (without the program name); arguments that start with '-'
// are options, "-" alone is the standard output. False with a one-line reason
// when an option is unknown, lacks its values, or a value does not read.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error);

extern const char* const kHostUsage;

}  // namespace ribgenhost
