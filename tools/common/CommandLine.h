// What every program's command line does alike, so that a user learns it once:
//   -h, --help      the usage on standard output, status 0
//   --version       "<program> <project version>" on standard output, status 0
//   an unknown option or an option without its value: a one-line reason and the usage
//   on standard error, status 2 ("--timeout needs a value", not "unknown option")
//   a program that reads standard input when given no file prints its usage instead
//   when standard input is a terminal: nobody types RIB or a groom at a prompt.
// An argument that starts with '-' and is more than "-" is an option; "-" alone names a
// standard stream.
#pragma once

#include <string>

namespace command_line {

// The status of a command line that could not be understood.
constexpr int kUsageStatus = 2;

// The project's version, "x.y.z".
const char* projectVersion();

// "-h" or "--help".
bool isHelp(const char* argument);
// "--version".
bool isVersion(const char* argument);
// Starts with '-' and is more than "-" ("-" names a standard stream).
bool isOption(const char* argument);

// The reasons the programs give, worded alike everywhere.
std::string missingValue(const std::string& option);   // "--timeout needs a value"
std::string unknownOption(const std::string& option);  // unknown option "--x"

// One program's name and usage text, and the answers built from them.
class Program {
public:
    // `usage` is the whole usage text; a newline is added at its end where it has none.
    Program(const char* name, const char* usage) : name_(name), usage_(usage) {}

    const char* name() const { return name_; }

    // The usage on standard output; returns 0, the status to exit with.
    int help() const;
    // "<name> <version>" on standard output; returns 0.
    int version() const;
    // "<name>: <why>" and the usage on standard error; returns kUsageStatus.
    int usageError(const std::string& why) const;
    // The usage on standard error alone; returns kUsageStatus. For a command line with
    // nothing to work on (no file, and standard input a terminal).
    int usageOnly() const;

private:
    const char* name_;
    const char* usage_;
};

}  // namespace command_line
