// Runs one of our programs as a child process, as a user would, with its output thrown
// away and its writer's threads capped by RI_THREADS, and measures what it cost: the
// machine may be shared, so CPU time and peak memory are the figures other load does
// not inflate.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct ChildRun {
    int status;
    long peakKilobytes;
    double cpuSeconds;  // user and system time of the child
};

// A program built beside this benchmark.
inline std::filesystem::path besideThisProgram(const char* name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

// arguments[0] is the program's path.
inline ChildRun runChild(const std::vector<std::string>& arguments, int threads) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v)
        if (std::strncmp(*v, "RI_THREADS=", 11) != 0) variables.emplace_back(*v);
    variables.push_back("RI_THREADS=" + std::to_string(threads));
    std::vector<char*> environment;
    for (std::string& v : variables) environment.push_back(v.data());
    environment.push_back(nullptr);
    pid_t pid = 0;
    ChildRun run{-1, 0, 0};
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment.data()) == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
        run = {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss,
               seconds(usage.ru_utime) + seconds(usage.ru_stime)};
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

}  // namespace bench
