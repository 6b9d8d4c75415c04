// The Windows counterparts of the hostile cases that lean on POSIX (HostileInputTest.cpp):
// devices and pipes named as archives or as the input are refused by name, without
// being opened or waited on; a RunProgram helper that never answers, trickles or floods
// is stopped at its bound, and whatever a helper leaves running goes with its job when
// ribexpand is done with it. ribexpand runs in a job of its own, bounded in time, with a standard input
// that never ends, as a console would give it.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "FileText.h"
#include "ProgramRunWindows.h"

namespace {

constexpr double kTimeBound = 60;

using test_support::readFile;

struct Outcome {
    bool finished = false;  // within the time bound
    bool exited = false;    // rather than ended by an exception
    int status = -1;
    double seconds = 0;
    std::string errors;
};

// Runs ribexpand with `arguments`, its standard error in `errorsFile`.
Outcome runRibexpand(const std::vector<std::string>& arguments, const std::string& errorsFile) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE inputRead = nullptr, inputWrite = nullptr;
    if (!CreatePipe(&inputRead, &inputWrite, &inherited, 0)) return {};
    SetHandleInformation(inputWrite, HANDLE_FLAG_INHERIT, 0);
    const HANDLE errors = test_support::inheritableHandle(errorsFile, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE nothing = test_support::inheritableHandle("NUL", GENERIC_WRITE, OPEN_EXISTING);
    const auto start = std::chrono::steady_clock::now();
    const test_support::JobRun run =
        test_support::runProgram(RIBEXPAND, arguments, {inputRead, nothing, errors}, "", kTimeBound);
    for (const HANDLE handle : {inputRead, errors, nothing, inputWrite}) CloseHandle(handle);
    Outcome outcome;
    outcome.finished = run.finished;
    outcome.exited = run.exited;
    outcome.status = run.status;
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.errors = readFile(errorsFile);
    return outcome;
}

// Whether the process numbered `id` has ended, waiting up to `milliseconds` for it.
bool processEnds(unsigned long id, DWORD milliseconds) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) return true;
    const bool ended = WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

// `text` as a RIB string's contents, where '\' escapes.
std::string ribString(const std::string& text) {
    std::string escaped;
    for (const char c : text) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return escaped;
}

class HostileInputOnWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = (std::filesystem::path(::testing::TempDir()) /
                  ("ribexpand_hostile_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                     .generic_string();
        std::filesystem::remove_all(folder);
        ASSERT_TRUE(std::filesystem::create_directories(folder));
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string save(const std::string& name, const std::string& bytes) {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string runProgram(const std::string& program) {
        return "Procedural \"RunProgram\" [\"" + ribString(program) + "\" \"\"] [-1 1 -1 1 -1 1]\n";
    }

    std::string folder;
};

struct Case {
    std::string what;
    std::string input;                 // the file given to ribexpand
    std::vector<std::string> options;  // before the files
    std::vector<std::string> messages;
};

TEST_F(HostileInputOnWindows, DevicesPipesAndSilentHelpersEndAloneWithTheirMessage) {
    // A pipe that nobody will ever write to: opening it as a client would connect to it.
    const std::string pipe = "\\\\.\\pipe\\ribexpand_hostile_" + std::to_string(GetCurrentProcessId());
    const HANDLE server =
        CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 0, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    const std::string device = "not a regular file (a device, pipe or socket)";
    const std::vector<Case> cases = {
        {"archives that are devices, a pipe or the standard input",
         save("devices.rib", "ReadArchive \"NUL\"\nReadArchive \"CON\"\nReadArchive \"" + ribString(pipe) +
                                 "\"\nReadArchive \"" + folder +
                                 "/aux.rib\"\n"
                                 "Procedural \"DelayedReadArchive\" [\"-\"] [-1 1 -1 1 -1 1]\nSphere 1 -1 1 360\n"),
         {},
         {"ReadArchive: cannot open \"NUL\": not a regular file",
          "ReadArchive: cannot open \"CON\": not a regular file",
          "ReadArchive: cannot open \"" + pipe + "\": not a regular file",
          "ReadArchive: cannot open \"" + folder + "/aux.rib\": not a regular file",
          "DelayedReadArchive: cannot open \"-\": "}},
        {"a pipe nobody writes, named on the command line",
         pipe,
         {},
         {"ribexpand: cannot open \"" + pipe + "\": " + device}},
        {"a device, named on the command line", "CON", {}, {"ribexpand: cannot open \"CON\": " + device}},
        {"a helper that never answers",
         save("silent.rib", runProgram(std::string(ANSWER_PROGRAM) + " silent")),
         {"--timeout", "1"},
         {"input ends early: no answer for 1000 ms; the program is stopped"}},
        {"a helper that writes a byte at a time for ever",
         save("trickle.rib", runProgram(std::string(ANSWER_PROGRAM) + " trickle")),
         {"--program-time", "1.5"},
         {"input ends early: running for more than 1500 ms in all; the program is stopped"}},
        {"a helper that floods",
         save("flood.rib", runProgram(std::string(ANSWER_PROGRAM) + " flood")),
         {"--answer-size", "1"},
         {"input ends early: an answer larger than 1048576 bytes; the program is stopped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments = c.options;
        arguments.push_back(c.input);
        arguments.push_back(folder + "/out.rib");
        const Outcome outcome = runRibexpand(arguments, folder + "/errors");
        ASSERT_TRUE(outcome.finished) << "still running after " << kTimeBound << " s";
        ASSERT_TRUE(outcome.exited) << outcome.errors;
        EXPECT_EQ(outcome.status, 1) << outcome.errors;
        for (const std::string& message : c.messages)
            EXPECT_NE(outcome.errors.find(message), std::string::npos) << message << "\n" << outcome.errors;
        std::cout << "[ case     ] " << c.what << ": " << outcome.seconds << " s\n";
    }
    CloseHandle(server);
}

// A helper that answers and leaves a child of its own running: the child is stopped
// with the helper's job once ribexpand has its answer.
TEST_F(HostileInputOnWindows, WhatAHelperLeavesRunningEndsWithItsJob) {
    const std::string in = save("scene.rib", runProgram(LEAVING_PROGRAM));
    const std::string out = folder + "/out.rib";
    const Outcome outcome = runRibexpand({in, out}, folder + "/errors");
    ASSERT_TRUE(outcome.finished);
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const std::string rib = readFile(out);
    unsigned long left = 0;
    const std::size_t comment = rib.find("# ");
    ASSERT_NE(comment, std::string::npos) << rib;
    ASSERT_EQ(std::sscanf(rib.c_str() + comment, "# %lu", &left), 1) << rib;
    ASSERT_NE(left, 0u) << rib;
    EXPECT_TRUE(processEnds(left, 10000)) << "the helper's child runs on";
}

}  // namespace
