/*
 * Runs a program to its end and returns its exit status with the text it printed. runTool picks
 * two file names in workDir, runWithOutputIn sends the program's output there, and the files are
 * read back once it has ended. On Windows this process's own standard descriptors are swapped
 * around the spawn; elsewhere a quoted shell command does the redirecting. The file names are
 * fixed, so runs that overlap in time need different work folders.
 */
#include "ToolRun.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "FileText.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <process.h>

#include "os/WindowsFiles.h"
#else
#include <sys/wait.h>
#endif

namespace ribgenhost_test {

namespace {

#if defined(_WIN32)
// The program started with its output and errors in the files, without a shell between:
// Windows hands a program one command line, which the program splits itself.
int runWithOutputIn(const std::string& program, const std::vector<std::string>& arguments, const std::string& outFile,
                    const std::string& errFile, const std::string& input, const std::string& folder) {
    std::vector<std::wstring> quotedArguments;
    for (const std::string& argument : arguments) {
        std::wstring quoted;
        os::windows::appendCommandLineArgument(quoted, os::windows::wide(argument));
        quotedArguments.push_back(quoted);
    }
    std::wstring quotedProgram;
    os::windows::appendCommandLineArgument(quotedProgram, os::windows::wide(program));
    // argv only borrows pointers, so it is filled after quotedArguments is complete: a growing
    // vector may move its strings and leave earlier pointers dangling.
    std::vector<const wchar_t*> argv{quotedProgram.c_str()};
    for (const std::wstring& argument : quotedArguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    // Text still buffered here would otherwise be flushed into the program's files once the
    // descriptors are swapped.
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedIn = _dup(0), savedOut = _dup(1), savedErr = _dup(2);
    // With no input named, a duplicate of the current standard input is used, so the swap and the
    // closing below are the same in both cases.
    const int in = input.empty() ? _dup(0) : _open(input.c_str(), _O_RDONLY | _O_BINARY);
    const int out = _open(outFile.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0644);
    const int err = _open(errFile.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0644);
    _dup2(in, 0);
    _dup2(out, 1);
    _dup2(err, 2);
    // The child inherits the current folder. The redirection files are already open by now, so
    // their relative names were resolved in the caller's folder.
    const std::filesystem::path here = std::filesystem::current_path();
    if (!folder.empty()) std::filesystem::current_path(folder);
    // _P_WAIT makes the call return the program's exit status, or -1 when it could not be started.
    const intptr_t status = _wspawnv(_P_WAIT, os::windows::wide(program).c_str(), argv.data());
    std::filesystem::current_path(here);
    _dup2(savedIn, 0);
    _dup2(savedOut, 1);
    _dup2(savedErr, 2);
    for (const int descriptor : {in, out, err, savedIn, savedOut, savedErr}) _close(descriptor);
    return static_cast<int>(status);
}
#else
// Inside single quotes the shell treats every character literally except the quote itself, which
// is closed, escaped and reopened: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

int runWithOutputIn(const std::string& program, const std::vector<std::string>& arguments, const std::string& outFile,
                    const std::string& errFile, const std::string& input, const std::string& folder) {
    // The redirections follow the cd, so with a folder given, relative names are resolved from
    // that folder.
    std::string command = (folder.empty() ? "" : "cd " + quoted(folder) + " && ") + quoted(program);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    if (!input.empty()) command += " <" + quoted(input);
    command += " >" + quoted(outFile) + " 2>" + quoted(errFile);
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. A program the shell cannot find shows
    // up as 127, and a shell that did not exit normally as -1.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}
#endif

}  // namespace

// Runs of whitespace count as one gap, so no empty words arise, and quotes have no meaning: a "b
// c" gives three words.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

ToolRun runTool(const std::string& program, const std::vector<std::string>& arguments, const std::string& workDir,
                const std::string& input, const std::string& runIn) {
    const std::string outFile = workDir + "/stdout.txt", errFile = workDir + "/stderr.txt";
    ToolRun run;
    run.status = runWithOutputIn(program, arguments, outFile, errFile, input, runIn);
    run.out = readFile(outFile);
    run.err = readFile(errFile);
    return run;
}

}  // namespace ribgenhost_test
