// Runs a program of build/bin the way a person would, and keeps what it printed.
#pragma once

#include <string>
#include <vector>

#include "FileText.h"

namespace ribgenhost_test {

struct ToolRun {
    int status = -1;
    std::string out, err;
};

// `arguments` are passed as they are, without a shell between (on Windows, quoted as the
// program's start-up code splits its command line). What it prints goes through
// workDir/stdout.txt and workDir/stderr.txt. Its standard input is `input` (a file name),
// or this process's own when empty; it runs in the folder `runIn`, or in this process's
// own when empty.
ToolRun runTool(const std::string& program, const std::vector<std::string>& arguments, const std::string& workDir,
                const std::string& input = "", const std::string& runIn = "");

// The null device, for a standard input that ends at once.
#if defined(_WIN32)
constexpr const char* kNoInput = "NUL";
#else
constexpr const char* kNoInput = "/dev/null";
#endif

// Plain words split at spaces, as a shell splits them ("--binary --gzip").
std::vector<std::string> wordsOf(const std::string& text);

using test_support::readFile;

}  // namespace ribgenhost_test
