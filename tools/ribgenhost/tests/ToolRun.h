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

// `arguments` are passed as they are (each one quoted for the shell).
ToolRun runTool(const std::string& program, const std::vector<std::string>& arguments, const std::string& workDir);

using test_support::readFile;

}  // namespace ribgenhost_test
