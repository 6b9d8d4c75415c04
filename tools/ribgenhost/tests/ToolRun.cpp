#include "ToolRun.h"
#include "FileText.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

namespace ribgenhost_test {

namespace {

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace


ToolRun runTool(const std::string& program, const std::vector<std::string>& arguments, const std::string& workDir) {
    const std::string outFile = workDir + "/stdout.txt", errFile = workDir + "/stderr.txt";
    std::string command = quoted(program);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    command += " >" + quoted(outFile) + " 2>" + quoted(errFile);
    ToolRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readFile(outFile);
    run.err = readFile(errFile);
    return run;
}

}  // namespace ribgenhost_test
