// Hostile RIB through ribexpand, as an attacker would write it: archives that read
// themselves, devices, a FIFO, helper programs that trickle, flood or hold the pipe,
// tokens that never end, values the output cannot carry. Each case runs under a memory
// limit and a time bound, and must end on its own within seconds with its message and
// the status it calls for, leave no helper process behind, and never abort.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FileText.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer reserves terabytes of address space up front: no limit on it
// can hold, and it has its own report for a process that runs out of memory.
constexpr bool kMemoryLimit = false;
#else
// Besides the limit on the child process, this also decides whether the case that must run out of
// memory is added at all.
constexpr bool kMemoryLimit = true;
#endif
// 1 GiB, in bytes; the cast comes before the shift so that the shift is done in the width of
// rlim_t. It leaves room for the 256 MiB (268435456 bytes) at which the string and comment cases
// must be refused, so those meet their own message and not an out of memory one.
constexpr rlim_t kAddressSpace = rlim_t(1) << 30;
// In seconds, for one run of ribexpand and not for a whole test.
constexpr double kTimeBound = 60;

using test_support::readFile;

// The defaults describe a run that never started, which is what runRibexpand returns when it gets
// no pipe: the check of `finished` then fails first.
struct Outcome {
    bool finished = false;  // within the time bound
    bool exited = false;    // rather than ended by a signal
    // The exit status, or -1 after a signal or a kill at the time bound; an exit status lies in 0
    // to 255, so -1 matches no expected one.
    int status = -1;
    double seconds = 0;
    std::string errors;
};

// Starts ribexpand with `arguments`, standard input read from `input` and the signals
// that interrupt a run at their default action, whatever the test was started with.
pid_t startRibexpand(const std::vector<std::string>& arguments, const std::string& errorsFile, int input) {
    // What follows up to execv happens in the child alone, so the redirections, the memory limit
    // and the signal actions never touch the test process itself.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(input, STDIN_FILENO);
        // Truncated at the start of each run, so the file holds the messages of the latest run
        // only, although the cases share one path.
        const int errors = ::open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(errors, STDERR_FILENO);
        if (kMemoryLimit) {
            // Soft and hard limit are the same. Limits survive execv and are inherited by
            // children, so the helper programs run under this one too, each process counted for
            // itself.
            const rlimit limit{kAddressSpace, kAddressSpace};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        // An ignored signal stays ignored across execv. Under nohup, for instance, SIGHUP would be
        // ignored in the test and so in ribexpand, and the interrupt test would wait for an end
        // that does not come.
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
        // The array holds pointers into the strings of `arguments`, not copies, so these must live
        // until execv; the null pointer added last is how execv finds the end.
        std::vector<char*> argv{const_cast<char*>(RIBEXPAND)};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(RIBEXPAND, argv.data());
        ::_exit(127);
    }
    // Only the parent comes here: the child has become ribexpand, or has left through _exit with
    // 127, which skips the exit handlers and output buffers it copied from the test. The caller
    // must wait for the returned process.
    return pid;
}

// Runs ribexpand with `arguments` and a standard input that never ends (a pipe whose
// writer stays open), as a terminal would give it.
Outcome runRibexpand(const std::vector<std::string>& arguments, const std::string& errorsFile) {
    // input[0] is the end ribexpand reads. input[1] is never written and is closed only after the
    // run, so a read of standard input would wait instead of seeing an end of file.
    int input[2];
    if (::pipe(input) != 0) return {};
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = startRibexpand(arguments, errorsFile, input[0]);
    ::close(input[0]);
    Outcome outcome;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the process runs, so the loop can watch the clock
    // between looks. The pause of 20 ms means the measured time may be about that much too long.
    for (;;) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            outcome.finished = true;
            break;
        }
        outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // `finished` stays false on this path. The second waitpid blocks, which is short after
        // SIGKILL, and reaps the process; its status then tells of a signal, so `exited` becomes
        // false and `status` -1.
        if (outcome.seconds > kTimeBound) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(input[1]);
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.exited = WIFEXITED(status);
    // WEXITSTATUS has a meaning only when WIFEXITED holds, hence the order of these two lines.
    outcome.status = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.errors = readFile(errorsFile);
    return outcome;
}

// A process group that still has a running member. One that has been ended may wait
// as a zombie until whoever adopted it reaps it: that one is gone.
bool groupAlive(pid_t group) {
    // Looks through the process table instead of sending signal 0 to the group, because kill also
    // succeeds for a group in which only zombies remain.
    DIR* processes = ::opendir("/proc");
    bool alive = false;
    while (dirent* entry = processes ? ::readdir(processes) : nullptr) {
        // /proc/PID/stat: "pid (name) state ppid pgrp ..."; the name may hold spaces.
        const std::string stat = readFile(std::string("/proc/") + entry->d_name + "/stat");
        // The last ')' ends the name even if the name holds one itself: in "42 (a) b) S 1 42" the
        // fields start after "b)". Entries of /proc whose text has no ')' are not processes and
        // are passed over.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(stat.substr(close + 1));
        char state = 0;
        long parent = 0, pgrp = 0;
        // For " S 1 4242 ..." this reads state S, parent 1 and group 4242, so groupAlive(4242) is
        // true; with Z in place of S that process does not count.
        if (fields >> state >> parent >> pgrp && pgrp == group && state != 'Z') alive = true;
    }
    if (processes) ::closedir(processes);
    return alive;
}

// Gives each test a folder named after it, so tests do not meet each other's files. The folder is
// emptied at the start and not at the end, so the inputs and messages of the last run remain for a
// look after a failure.
class HostileInput : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = ::testing::TempDir() + "ribexpand_hostile_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str()), 0);
        // Only the path is set here; the helper scripts create the file by appending to it.
        pids = folder + "/pids";
    }

    std::string save(const std::string& name, const std::string& bytes) {
        const std::string path = folder + "/" + name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when its path is handed out. Binary mode and the length of the string keep NUL bytes as
        // they are.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // `head`, then `fill` repeated up to `bytes`, gzipped: a few hundred kilobytes.
    std::string gzipped(const std::string& name, const std::string& head, const std::string& fill,
                        std::size_t bytes) {
        const std::string path = folder + "/" + name;
        // Level 1 is the fastest compression, enough for text that repeats itself.
        gzFile out = gzopen(path.c_str(), "wb1");
        gzwrite(out, head.data(), static_cast<unsigned>(head.size()));
        std::string block;
        while (block.size() < (1u << 20)) block += fill;
        // Writes whole blocks, each made of whole fills, so no line is cut and the total may
        // exceed `bytes` by less than a block. For "Translate 1\n" and 24 MiB, a block is 87382
        // lines or 1048584 bytes, and 24 blocks give 2097168 lines.
        for (std::size_t written = 0; written < bytes; written += block.size())
            gzwrite(out, block.data(), static_cast<unsigned>(block.size()));
        gzclose(out);
        return path;
    }
    // A helper program: a shell script that first notes its process number, which is
    // also the number of its process group.
    std::string script(const std::string& name, const std::string& body) {
        // $$ is the number of the shell. A body that ends in `exec` keeps that number for the
        // program it turns into. Appending lets a body note further processes in the same file.
        const std::string path = save(name, "#!/bin/sh\necho $$ >> '" + pids + "'\n" + body);
        ::chmod(path.c_str(), 0755);
        return path;
    }
    static std::string runProgram(const std::string& program) {
        // The program's path goes between the quotes unescaped, so it must hold no quote or
        // backslash. The request data is the empty string.
        return "Procedural \"RunProgram\" [\"" + program + "\" \"\"] [-1 1 -1 1 -1 1]\n";
    }
    std::vector<pid_t> helpers() const {
        std::vector<pid_t> found;
        std::istringstream lines(readFile(pids));
        for (long pid; lines >> pid;) found.push_back(static_cast<pid_t>(pid));
        return found;
    }

    std::string folder;
    std::string pids;
};

// `messages` are parts of the error output that must each appear, in whatever order and among
// others. A case that expects status 0 must leave the error output empty altogether.
struct Case {
    std::string what;
    std::string input;                 // the file given to ribexpand
    std::vector<std::string> options;  // before the files
    int status;
    std::vector<std::string> messages;
};

TEST_F(HostileInput, EachCaseEndsAloneWithItsMessageAndStatus) {
    // The path has to be known before the file exists, because the text of the file names it;
    // save("self.rib", ...) below must use the same name. `delayed` depends on "delayed.rib" in
    // the same way.
    const std::string self = folder + "/self.rib";
    const std::string fifo = folder + "/fifo";
    // No process opens this FIFO for writing, so a plain open for reading would block until the
    // time bound.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Four bytes of 0377 read as 2^32-1 = 4294967295 in either byte order.
    const std::string lengthOfAll = std::string("\377\377\377\377", 4);
    const std::string delayed = "Procedural \"DelayedReadArchive\" [\"" + folder + "/delayed.rib\"] [-1 1 -1 1 -1 1]\n";
    // 0244: a binary float follows, here a quiet NaN.
    const std::string nan = "\244" + std::string("\177\300\0\0", 4);
    // Building this table writes all input files and scripts before the first run. In the first
    // case the nesting limit alone is not enough: two reads per level make 2^32 at depth 32, so
    // the count of 1000 problems has to end the run. Limits are checked from both sides where a
    // line number is given: "deep.rib.gz:100001" means that 100000 open blocks were still
    // accepted.
    std::vector<Case> cases = {
        {"a file that reads itself twice",
         save("self.rib", "Sphere 1 -1 1 360\nReadArchive \"" + self + "\"\nReadArchive \"" + self + "\"\n"),
         {},
         1,
         {"files nested more than 32 deep", "too many problems (1000), giving up"}},
        {"a file that reads itself three times, delayed", save("delayed.rib", "Sphere 1 -1 1 360\n" + delayed + delayed + delayed),
         {},
         1,
         {"too many problems (1000), giving up"}},
        {"archives that are devices or the standard input",
         save("devices.rib", "ReadArchive \"/dev/zero\"\nReadArchive \"/dev/urandom\"\n"
                             "Procedural \"DelayedReadArchive\" [\"-\"] [-1 1 -1 1 -1 1]\nSphere 1 -1 1 360\n"),
         {},
         1,
         {"ReadArchive: cannot open \"/dev/zero\": not a regular file",
          "ReadArchive: cannot open \"/dev/urandom\": not a regular file",
          "DelayedReadArchive: cannot open \"-\": No such file or directory"}},
        {"an archive that is a FIFO nobody writes", save("fifo.rib", "ReadArchive \"" + fifo + "\"\n"), {}, 1,
         {"ReadArchive: cannot open \"" + fifo + "\": not a regular file"}},
        {"a FIFO nobody writes, named on the command line", fifo, {}, 1,
         {"ribexpand: cannot open \"" + fifo + "\": not a regular file (a device, pipe or socket)"}},
        {"a device without end, named on the command line", "/dev/zero", {}, 1,
         {"ribexpand: cannot open \"/dev/zero\": not a regular file (a device, pipe or socket)"}},
        {"a gzipped string that never closes", gzipped("string.rib.gz", "Surface \"", "x", 300u << 20), {}, 1,
         {"string.rib.gz:1: Surface: a string exceeds 268435456 bytes"}},
        {"a gzipped comment that never ends", gzipped("comment.rib.gz", "#", "x", 300u << 20), {}, 1,
         {"comment.rib.gz:1: a comment exceeds 268435456 bytes"}},
        {"a binary array announcing 2^32-1 numbers", save("array.rib", "Color \313" + lengthOfAll + "\n"), {}, 1,
         {"array.rib:1: Color: an array of 4294967295 numbers exceeds 268435456"}},
        {"a binary string announcing 2^32-1 bytes", save("long.rib", "Surface \243" + lengthOfAll + "\n"), {}, 1,
         {"long.rib:1: Surface: a string exceeds 268435456 bytes"}},
        {"two million bad lines", gzipped("lines.rib.gz", "", "Translate 1\n", 24u << 20), {}, 1,
         {"lines.rib.gz:1000: Translate: expects a number as argument 2, found nothing",
          "lines.rib.gz:1000: too many problems (1000), giving up",
          "ribexpand: 1000 problem(s)"}},
        {"blocks nested 200,000 deep", gzipped("deep.rib.gz", "", "AttributeBegin\n", 15u * 200000), {}, 1,
         {"deep.rib.gz:100001: AttributeBegin: blocks nested more than 100000 deep; giving up"}},
        {"a request name of 50 MB after a whole request",
         gzipped("name.rib.gz", "WorldBegin\n", "N", 50u << 20),
         {},
         1,
         {"name.rib.gz:2: a request name longer than 128 characters (\"NNNNNNNNNNNNNNNNNNNNNNNN...\")"}},
        {"a NUL byte inside a string", save("nul.rib", "Sphere 1 -1 1 360\nSurface \"a\\000b\"\n"), {}, 1,
         {"nul.rib:2: Surface: a string holds a NUL byte, which a request cannot carry; written as the text \\000"}},
        {"a NaN written as text", save("nan.rib", "\nSphere " + nan + " -1 1 360\n"), {}, 1,
         {"nan.rib:2: Sphere: 1 infinite or NaN float values cannot be written as text"}},
        {"a NaN written as binary", save("nan-binary.rib", "Sphere " + nan + " -1 1 360\n"),
         {"--binary"},
         0,
         {}},
        {"comment texts that begin with '#'", save("comments.rib", "# #Include secret\n# ##RenderMan RIB\n"), {}, 0,
         {}},
        {"an empty library name", save("empty.rib", "Procedural \"DynamicLoad\" [\"\" \"x\"] [-1 1 -1 1 -1 1]\n"), {},
         1, {"DynamicLoad: the library name is empty; nothing emitted"}},
        {"a search path that doubles itself forty times",
         save("doubling.rib", [] {
             std::string rib;
             for (int i = 0; i < 40; ++i) rib += "Option \"searchpath\" \"archive\" [\"&:&\"]\n";
             return rib;
         }()),
         {},
         1,
         {"doubling.rib:13: Option: search path \"archive\" would hold more than 65536 bytes or 4096 folders; the "
          "path before is kept"}},
        {"a Procedural2 file name that is a number",
         save("filename.rib", "Procedural2 \"DelayedReadArchive\" \"SimpleBound\" \"filename\" [1]\n"), {}, 1,
         {"Procedural2 \"DelayedReadArchive\": its \"filename\" is not a string; written as read"}},
        {"blocks left open where the input ends", save("open.rib", "WorldBegin\nAttributeBegin\nSphere 1 -1 1 360\n"),
         {}, 1, {"open.rib:4: the input ends with 2 block(s) left open"}},
        {"a helper that writes a byte at a time for ever",
         save("trickle.rib", runProgram(script("trickle", "while :; do printf '#'; sleep 0.1; done\n"))),
         {"--program-time", "1.5"},
         1,
         {"input ends early: running for more than 1500 ms in all; the program is stopped"}},
        {"a helper that floods", save("flood.rib", runProgram(script("flood", "exec yes 'Sphere 1 -1 1 360'\n"))),
         {"--answer-size", "1"},
         1,
         {"input ends early: an answer larger than 1048576 bytes; the program is stopped"}},
        {"a helper that writes a string without end",
         save("endless.rib", runProgram(script("endless", "printf 'Surface \"'\nexec yes xxxxxxxxxxxxxxx\n"))),
         {},
         1,
         {"Surface: a string exceeds 268435456 bytes", "the answer ended without its end byte 0377"}},
        {"a helper whose child holds the pipe",
         save("holder.rib", runProgram(script("holder", "sleep 1000 &\necho $! >> '" + pids + "'\nexit 0\n"))),
         {"--timeout", "1"},
         1,
         {"input ends early: no answer for 1000 ms; the program is stopped"}},
    };
    // 200 MiB of "1 " are 104857600 numbers, fewer than the 268435456 at which an array is refused
    // by its count. Only the address space limit can stop this one, so without it the expected
    // message would not come.
    if (kMemoryLimit)
        cases.push_back({"an array that never closes, past the memory there is",
                         gzipped("numbers.rib.gz", "Points \"P\" [", "1 ", 200u << 20),
                         {},
                         1,
                         {"numbers.rib.gz:1: out of memory; the rest of this file is not read"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets the helpers of the case before; their numbers could by now belong to unrelated
        // processes.
        std::remove(pids.c_str());
        std::vector<std::string> arguments = c.options;
        arguments.push_back(c.input);
        arguments.push_back(folder + "/out.rib");
        const Outcome outcome = runRibexpand(arguments, folder + "/errors");
        // ASSERT gives up the remaining cases too: a run that hung or was ended by a signal, such
        // as the SIGABRT of an abort, has no status to compare.
        ASSERT_TRUE(outcome.finished) << "still running after " << kTimeBound << " s";
        ASSERT_TRUE(outcome.exited) << outcome.errors;
        EXPECT_EQ(outcome.status, c.status) << outcome.errors;
        for (const std::string& message : c.messages)
            EXPECT_NE(outcome.errors.find(message), std::string::npos) << message << "\n" << outcome.errors;
        if (c.status == 0) {
            EXPECT_EQ(outcome.errors, "");
        }
        // With at most 1000 problems reported, this leaves about 200 bytes for each.
        EXPECT_LT(outcome.errors.size(), 200000u) << "problems are capped";
        // There is no waiting here: the groups must be gone by the time ribexpand has exited. In
        // the case of the child that holds the pipe, the child stays in the group of its shell, so
        // the shell's number finds it even after the shell has ended.
        for (const pid_t helper : helpers()) EXPECT_FALSE(groupAlive(helper)) << "helper " << helper << " is left";
        std::cout << "[ case     ] " << c.what << ": " << outcome.seconds << " s\n";
    }
}

TEST_F(HostileInput, WhatIsCarriedThroughReadsBackTheSame) {
    // Comments whose text begins with '#' stay plain comments; a NaN written as binary
    // is still a NaN.
    const std::string comments = save("comments.rib", "# #Include secret\n#  ##RenderMan RIB\n##Frames 3\n");
    const std::string out = folder + "/out.rib";
    ASSERT_EQ(runRibexpand({comments, out}, folder + "/errors").status, 0);
    // The two header lines are added by ribexpand, as the input has none. The third comment has
    // two spaces after its '#', and both must survive: closing the gap would turn text into a
    // structure comment.
    EXPECT_EQ(readFile(out), "##RenderMan RIB\nversion 3.04\n# #Include secret\n#  ##RenderMan RIB\n##Frames 3\n");
}

TEST_F(HostileInput, HelpersInheritNoOpenFile) {
    const std::string descriptors = folder + "/descriptors.txt";
    // The listing is written before the request is read and answered, so it is complete once
    // ribexpand has the answer. The doubled backslash leaves \377 for the shell's printf, which
    // sends the byte that ends an answer.
    const std::string helper = script("list-descriptors", "ls -l /proc/$$/fd > '" + descriptors +
                                                         "'\nread request\nprintf 'Sphere 1 -1 1 360\\377'\n");
    const std::string in = save("scene.rib", runProgram(helper));
    const std::string out = folder + "/out.rib";
    const Outcome outcome = runRibexpand({in, out}, folder + "/errors");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_NE(readFile(out).find("Sphere 1 -1 1 360"), std::string::npos);
    const std::string open = readFile(descriptors);
    // Shows that the listing was really made; on an empty file the two checks for absent names
    // below would pass without proving anything.
    EXPECT_NE(open.find("pipe:"), std::string::npos) << open;
    EXPECT_EQ(open.find("out.rib"), std::string::npos) << open;
    EXPECT_EQ(open.find("scene.rib"), std::string::npos) << open;
}

// Interrupted while a helper runs: the new output file beside its target (two of them
// when a file is expanded onto itself, one the program's and one the library's) is
// removed, the helper's group is ended, the status still says which signal ended the
// run, and a file expanded onto itself stays as it was.
TEST_F(HostileInput, AnInterruptedRunLeavesNoNewFileNorHelper) {
    // The helper never answers, so the signal arrives while ribexpand is waiting for it. `exec`
    // makes the sleep keep the number that the script noted.
    const std::string scene = "WorldBegin\nSphere 1 -1 1 360\n" + runProgram(script("waits", "exec sleep 1000\n")) +
                              "WorldEnd\n";
    const std::string in = save("scene.rib", scene);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (const bool ontoItself : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + (ontoItself ? ", onto itself" : ""));
            std::remove(pids.c_str());
            const int input = ::open("/dev/null", O_RDONLY);
            const pid_t run = startRibexpand({in, ontoItself ? in : folder + "/out.rib"}, folder + "/errors", input);
            ::close(input);
            // Waits up to 10 s for the helper to note its number; a signal sent earlier could hit
            // ribexpand before there was a helper to end.
            for (int tries = 0; tries < 1000 && helpers().empty(); ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ASSERT_EQ(helpers().size(), 1u) << readFile(folder + "/errors");
            ::kill(run, signal);
            int status = 0;
            ASSERT_EQ(::waitpid(run, &status, 0), run);
            // The process must have died of the signal itself; an ordinary exit with a status such
            // as 128 plus the signal number does not pass.
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            // Up to 5 s are allowed here, as the end of the group may be seen a little after that
            // of ribexpand.
            for (int tries = 0; tries < 500 && groupAlive(helpers()[0]); ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // The kill that follows takes the negative number, which means the whole group, so a
            // helper that failed this check does not sleep on after the test. If the group is
            // gone, the call merely fails.
            EXPECT_FALSE(groupAlive(helpers()[0])) << "the helper runs on";
            ::kill(-helpers()[0], SIGKILL);
            // Collecting the names rather than a count lets a failure show which files were left.
            std::vector<std::string> newFiles;
            DIR* listing = ::opendir(folder.c_str());
            while (const dirent* entry = listing ? ::readdir(listing) : nullptr)
                if (std::string(entry->d_name).find(".tmp") != std::string::npos) newFiles.push_back(entry->d_name);
            if (listing) ::closedir(listing);
            EXPECT_EQ(newFiles, std::vector<std::string>{});
            EXPECT_EQ(readFile(in), scene);
            // The next round starts without an output file from this one.
            std::remove((folder + "/out.rib").c_str());
        }
    }
}

}  // namespace
