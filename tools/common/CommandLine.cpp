/*
 * Help and version go to standard output, which is flushed before the status is chosen, so a write
 * that fails late still gives 1 instead of 0. Complaints go to standard error and return
 * kUsageStatus. Nothing here ends the process: the caller passes the returned status on.
 */
#include "CommandLine.h"

#include <cstdio>
#include <cstring>

#include "ProjectVersion.h"

namespace command_line {

namespace {

void printUsage(std::FILE* stream, const char* usage) {
    const size_t length = std::strlen(usage);
    std::fputs(usage, stream);
    // The length test comes first because an empty usage has no last character to look at.
    if (length == 0 || usage[length - 1] != '\n') std::fputc('\n', stream);
}

// A closed or full standard output is a failure even for help or the version: the user
// got nothing.
int standardOutputStatus() { return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1; }

}  // namespace

const char* projectVersion() { return HAIR_PROJECT_VERSION; }

bool isHelp(const char* argument) { return std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--help") == 0; }

bool isVersion(const char* argument) { return std::strcmp(argument, "--version") == 0; }

// The second character is read only after '-' has matched, so an empty argument is never read past
// its terminator.
bool isOption(const char* argument) { return argument[0] == '-' && argument[1] != '\0'; }

std::string missingValue(const std::string& option) { return option + " needs a value"; }

std::string unknownOption(const std::string& option) { return "unknown option \"" + option + "\""; }

int Program::help() const {
    printUsage(stdout, usage_);
    return standardOutputStatus();
}

int Program::version() const {
    std::printf("%s %s\n", name_, projectVersion());
    return standardOutputStatus();
}

int Program::usageError(const std::string& why) const {
    std::fprintf(stderr, "%s: %s\n", name_, why.c_str());
    printUsage(stderr, usage_);
    return kUsageStatus;
}

int Program::usageOnly() const {
    printUsage(stderr, usage_);
    return kUsageStatus;
}

}  // namespace command_line
