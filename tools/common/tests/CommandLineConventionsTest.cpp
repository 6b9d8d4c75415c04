// Every program's command line, run as a person would: -h and --help, --version, an
// unknown option, an option without its value, and a program that would read standard
// input started bare at a terminal (on Windows, a console). On Windows the programs
// start without a shell, their standard streams handed to them as handles; there the
// standard streams also carry binary RIB byte for byte.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FileText.h"
#ifdef _WIN32
#include "ProgramRunWindows.h"
#endif

namespace {

namespace fs = std::filesystem;

struct Program {
    const char* name;
    const char* valueOption;  // an option that takes a value, or null where none does
    const char* outputBefore;  // what stdout holds before any answer to a bad command line
};

// hairrib writes the line "4" first on every run that is about a hair file. hairview is
// not built for Windows (no libpng for MinGW-w64), so it is left out there.
const Program kPrograms[] = {
    {"hairrib", nullptr, "4\n"},   {"hairgen", "--seed", ""},       {"hairinfo", nullptr, ""},
    {"hairshape", "--polar", ""},
#ifndef _WIN32
    {"hairview", "--size", ""},
#endif
    {"ribexpand", "--timeout", ""}, {"ribgenhost", "--times", ""},   {"ribsample", nullptr, ""},
};

// Test names and messages show the program by its name.
void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

std::string contentsOf(const fs::path& file) { return test_support::readFile(file.string()); }

fs::path programPath(const fs::path& bin, const std::string& name) {
#ifdef _WIN32
    return bin / (name + ".exe");
#else
    return bin / name;
#endif
}

// Runs `program` with `arguments` (plain words) in `folder`, standard input `input` (empty
// when none is given), its output and errors in out.txt and err.txt there; ended after
// 20 s if it waits.
ProgramRun runIn(const fs::path& folder, const fs::path& program, const std::string& arguments,
                 const fs::path& input = fs::path()) {
#ifdef _WIN32
    std::vector<std::string> words;
    std::istringstream split(arguments);
    for (std::string word; split >> word;) words.push_back(word);
    const HANDLE in = test_support::inheritableHandle(input.empty() ? "NUL" : input.string(), GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = test_support::inheritableHandle((folder / "out.txt").string(), GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = test_support::inheritableHandle((folder / "err.txt").string(), GENERIC_WRITE, CREATE_ALWAYS);
    const test_support::JobRun run = test_support::runProgram(program.string(), words, {in, out, err}, folder.string(), 20);
    for (const HANDLE handle : {in, out, err}) CloseHandle(handle);
    const int status = run.finished && run.exited ? run.status : -1;
#else
    const std::string command = "cd '" + folder.string() + "' && timeout 20 '" + program.string() + "' " + arguments +
                                " <'" + (input.empty() ? fs::path("/dev/null") : input).string() +
                                "' >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
    return {status, contentsOf(folder / "out.txt"), contentsOf(folder / "err.txt")};
}

// What a program printed, read as text: on Windows its messages, help and version end
// their lines with "\r\n", as a console and the editors there expect.
ProgramRun asText(ProgramRun run) {
#ifdef _WIN32
    for (std::string* text : {&run.out, &run.err})
        for (size_t at = text->find("\r\n"); at != std::string::npos; at = text->find("\r\n", at)) text->erase(at, 1);
#endif
    return run;
}

class CommandLineConventions : public ::testing::TestWithParam<Program> {
  protected:
    void SetUp() override {
        bin_ = fs::current_path();
        folder_ = bin_ / "command_line_conventions" / GetParam().name;
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        if (!fs::exists(programPath(bin_, GetParam().name))) GTEST_SKIP() << GetParam().name << " is not built";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // From a folder of its own, standard input empty.
    ProgramRun run(const std::string& arguments) const {
        return asText(runIn(folder_, programPath(bin_, GetParam().name), arguments));
    }

    std::string usageStart() const { return std::string("usage: ") + GetParam().name; }

    fs::path bin_, folder_;
};

TEST_P(CommandLineConventions, HelpPrintsTheUsageOnStandardOutput) {
    for (const char* option : {"-h", "--help", "--help extra-file"}) {
        const ProgramRun r = run(option);
        EXPECT_EQ(r.status, 0) << option;
        EXPECT_EQ(r.out.rfind(usageStart(), 0), 0u) << option << ": " << r.out;
        EXPECT_EQ(r.err, "") << option;
    }
}

TEST_P(CommandLineConventions, VersionPrintsTheProjectVersion) {
    const ProgramRun r = run("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string(GetParam().name) + " " + PROJECT_VERSION + "\n");
    EXPECT_EQ(r.err, "");
}

TEST_P(CommandLineConventions, AnUnknownOptionIsBadUsage) {
    for (const char* option : {"--no-such-option", "-q", "--HELP"}) {
        const ProgramRun r = run(std::string(option) + " in out");
        EXPECT_EQ(r.status, 2) << option;
        EXPECT_EQ(r.out, GetParam().outputBefore) << option;
        EXPECT_EQ(r.err.rfind(std::string(GetParam().name) + ": unknown option \"" + option + "\"\n", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(usageStart()), std::string::npos) << r.err;
    }
}

// The option stands last, after a file, so that nothing could be taken for its value.
TEST_P(CommandLineConventions, AnOptionWithoutItsValueIsReportedAsSuch) {
    if (GetParam().valueOption == nullptr) return;  // none of its options takes a value
    const std::string option = GetParam().valueOption;
    const ProgramRun r = run("some.file " + option);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind(std::string(GetParam().name) + ": " + option + " needs a value\n", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(usageStart()), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, CommandLineConventions, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

// ribexpand keeps its helper limits in milliseconds and bytes: a value below one of them
// is refused by name, never rounded down to none (which would stop every helper at
// once); the smallest whole unit is taken.
TEST(CommandLineValues, ATimeOrSizeBelowWhatTheProgramCountsInIsRefused) {
    const fs::path folder = fs::current_path() / "command_line_values";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "in.rib") << "WorldBegin\nWorldEnd\n";
    struct Case {
        std::string option, value;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"--timeout", "0.0001", 2, "ribexpand: timeout \"0.0001\" is below a millisecond\n"},
        {"--program-time", "0.0009", 2, "ribexpand: program time \"0.0009\" is below a millisecond\n"},
        {"--answer-size", "1e-7", 2, "ribexpand: answer size \"1e-7\" is below a byte\n"},
        {"--timeout", "0", 2, "ribexpand: bad timeout \"0\"\n"},
        {"--timeout", "nan", 2, "ribexpand: bad timeout \"nan\"\n"},
        {"--timeout", "0.001", 0, ""},
        {"--program-time", "0.001", 0, ""},
        {"--answer-size", "0.000001", 0, ""},
    };
    for (const Case& c : cases) {
        const ProgramRun r = asText(
            runIn(folder, programPath(fs::current_path(), "ribexpand"), c.option + " " + c.value + " in.rib out.rib"));
        EXPECT_EQ(r.status, c.status) << c.option << " " << c.value;
        const std::string& err = r.err;
        // A refusal starts with its reason, then the usage; an accepted value says nothing.
        if (c.status == 0)
            EXPECT_EQ(err, "") << c.option << " " << c.value;
        else
            EXPECT_EQ(err.substr(0, c.message.size()), c.message) << c.option << " " << c.value;
    }
    fs::remove_all(folder);
}

#ifdef _WIN32
// A program that reads standard input when given no file would sit silent at a console,
// waiting for RIB typed by hand: it prints its usage instead. Its standard input is the
// console's input, as when a person starts it at a prompt. The null device, which the
// C runtime's isatty also calls a terminal, is no console: it is read as an empty input.
// Wine without a display gives no console that answers as one (GetConsoleMode fails on
// its input, through a pseudo console too); there only the null device's half runs.
TEST(CommandLineConventionsAtAConsole, AProgramThatReadsStandardInputPrintsItsUsageInstead) {
    const fs::path folder = fs::current_path() / "command_line_console";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path program = programPath(fs::current_path(), "ribexpand");

    const ProgramRun empty = runIn(folder, program, "");
    EXPECT_EQ(empty.status, 0) << empty.err;
    EXPECT_EQ(empty.err, "");

    FreeConsole();
    AllocConsole();
    DWORD mode = 0;
    if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode)) {
        FreeConsole();
        fs::remove_all(folder);
        GTEST_SKIP() << "this system gives no console that answers as one; only the null device was tried";
    }
    for (const std::string& arguments : {std::string(), std::string("--binary")}) {
        HANDLE console = nullptr;
        ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_INPUT_HANDLE), GetCurrentProcess(), &console,
                                    0, TRUE, DUPLICATE_SAME_ACCESS));
        const HANDLE out = test_support::inheritableHandle((folder / "out.txt").string(), GENERIC_WRITE, CREATE_ALWAYS);
        const HANDLE err = test_support::inheritableHandle((folder / "err.txt").string(), GENERIC_WRITE, CREATE_ALWAYS);
        std::vector<std::string> words;
        if (!arguments.empty()) words.push_back(arguments);
        const test_support::JobRun run = test_support::runProgram(program.string(), words, {console, out, err},
                                                                  folder.string(), 10);
        for (const HANDLE handle : {console, out, err}) CloseHandle(handle);
        EXPECT_TRUE(run.finished) << arguments << ": still waiting after 10 s";
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(contentsOf(folder / "err.txt").find("usage: ribexpand"), std::string::npos)
            << arguments << ": " << contentsOf(folder / "err.txt");
    }
    FreeConsole();
    fs::remove_all(folder);
}

// Binary RIB holds every byte value; a standard stream in text mode would turn each
// "\n" into "\r\n" on the way out and end a read at the first 0x1A. Through
// "ribexpand --binary - -" it comes back byte for byte.
TEST(CommandLineConventionsBinaryStreams, BinaryRibPassesThroughStandardInputAndOutputUnchanged) {
    const fs::path folder = fs::current_path() / "command_line_binary";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "in.rib", std::ios::binary)
        << "WorldBegin\nAttribute \"user\" \"string note\" [\"line\\nbreak\\032end\\r\"]\n"
           "Color [0.039215688 0.101960786 0.050980393]\nPoints \"P\" [10 26 13 10 10 10] \"constantwidth\" [26]\n"
           "Sphere 10 -10 10 360\nWorldEnd\n";
    const fs::path program = programPath(fs::current_path(), "ribexpand");
    const ProgramRun encoded = runIn(folder, program, "--binary in.rib binary.rib");
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    const std::string binary = contentsOf(folder / "binary.rib");
    for (const char c : {'\n', '\r', '\x1a'})
        ASSERT_NE(binary.find(c), std::string::npos) << "the binary RIB holds no byte " << int(c);
    const ProgramRun through = runIn(folder, program, "--binary - -", folder / "binary.rib");
    EXPECT_EQ(through.status, 0) << through.err;
    EXPECT_EQ(through.out, binary);
    fs::remove_all(folder);
}
#else
// What a program prints when started with `arguments` on a terminal of its own, and its
// status; -1 when it is still waiting after 10 s (it is then killed).
ProgramRun runAtATerminal(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    ProgramRun result;
    if (pid < 0) return result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        pollfd wait{terminal, POLLIN, 0};
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (left <= 0 || poll(&wait, 1, left) <= 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            close(terminal);
            return result;
        }
        char buffer[4096];
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n <= 0) break;  // the program ended and closed the terminal
        result.out.append(buffer, std::size_t(n));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(terminal);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A program that reads standard input when given no file would sit silent at a prompt,
// waiting for RIB typed by hand: it prints its usage instead.
TEST(CommandLineConventionsAtATerminal, AProgramThatReadsStandardInputPrintsItsUsageInstead) {
    const std::string program = (fs::current_path() / "ribexpand").string();
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"--binary"}}) {
        const ProgramRun r = runAtATerminal(program, arguments);
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find("usage: ribexpand"), std::string::npos) << r.out;
    }
}

#endif

}  // namespace
