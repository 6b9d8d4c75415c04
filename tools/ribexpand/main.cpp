// ribexpand IN [OUT]: reads a RIB file and writes it back through the RenderMan
// Interface library with every procedural expanded in place, which is what a
// renderer sees of the file. "-" or nothing stands for the standard streams.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "OutputLossWatch.h"
#include "os/FileReplacement.h"
#include "reader/RibReader.h"
#include "ri.h"

namespace {

constexpr const char* kUsage =
    "usage: ribexpand [--binary] [--gzip] [--timeout SECONDS] [--program-time SECONDS] [--answer-size MIB] IN [OUT]\n"
    "  IN, OUT: RIB files; \"-\" or nothing for standard input and output\n"
    "  --binary: write binary RIB; --gzip: compress the output\n"
    "  RunProgram helpers are stopped, with their whole process group, when they\n"
    "  --timeout: stay silent this long (default 30)\n"
    "  --program-time: run this long in all (default 600)\n"
    "  --answer-size: answer more than this many MiB at once (default 4096)\n"
    "  A read gives up past 1000 problems, 32 nested files, 100000 nested blocks,\n"
    "  1000000 files and answers, 64 GiB or 2^34 requests; a string, comment or\n"
    "  array larger than 256 MiB, 2^28 numbers or 2^24 strings stops its file.\n"
    "  exit status: 0 when everything was read and written as it was, 1 otherwise,\n"
    "  2 for bad usage; a file expanded onto itself is replaced only when it was read\n"
    "  without problems\n";

struct Command {
    std::string input = "-";
    std::string output = "-";
    bool binary = false;
    bool gzip = false;
    ri::ReadLimits limits;
};

// A positive number no larger than `most`, from the option's argument.
bool number(const char* option, const char* text, double most, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value > 0) || value > most) {
        std::fprintf(stderr, "ribexpand: bad %s \"%s\"\n", option, text);
        return false;
    }
    return true;
}

bool parse(int argc, char** argv, Command& command) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        double value = 0;
        if (arg == "--binary") {
            command.binary = true;
        } else if (arg == "--gzip") {
            command.gzip = true;
        } else if (arg == "--timeout" && i + 1 < argc) {
            if (!number("timeout", argv[++i], 86400, value)) return false;
            command.limits.programSilenceMilliseconds = static_cast<int>(value * 1000);
        } else if (arg == "--program-time" && i + 1 < argc) {
            if (!number("program time", argv[++i], 86400 * 7, value)) return false;
            command.limits.programTotalMilliseconds = static_cast<int>(value * 1000);
        } else if (arg == "--answer-size" && i + 1 < argc) {
            if (!number("answer size", argv[++i], 1 << 24, value)) return false;
            command.limits.maxAnswerBytes = static_cast<std::uint64_t>(value * 1024 * 1024);
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "ribexpand: unknown option \"%s\"\n%s", arg.c_str(), kUsage);
            return false;
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() > 2) {
        std::fprintf(stderr, "ribexpand: too many files\n%s", kUsage);
        return false;
    }
    if (!files.empty()) command.input = files[0];
    if (files.size() == 2) command.output = files[1];
    return true;
}

// Whether both names lead to one existing file, under whatever names or links.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat first, second;
    if (a == "-" || b == "-" || stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

int main(int argc, char** argv) {
    Command command;
    if (!parse(argc, argv, command)) return 2;
    // The library reports a file it cannot open or write to the error handler. A file is
    // written aside and takes its name only at RiEnd, so expanding a file onto itself
    // reads the whole of it first. Onto itself, the new file takes the name only when
    // the whole input was read: the scene the user has must not give way to a part of it.
    std::string output = command.output;
    os::FileReplacement inPlace;
    const bool ontoItself = sameFile(command.input, command.output);
    if (ontoItself) {
        std::string why;
        if (!inPlace.begin(command.output, &why)) {
            std::fprintf(stderr, "ribexpand: %s\n", why.c_str());
            return 1;
        }
        output = inPlace.writePath();
    }
    RiErrorHandler(output_loss_watch::handler);
    RiBegin(const_cast<RtToken>(output.c_str()));
    RtToken format = const_cast<RtToken>(command.binary ? "binary" : "ascii");
    RtToken compression = const_cast<RtToken>(command.gzip ? "gzip" : "none");
    RiOption(const_cast<RtToken>("rib"), "format", &format, "compression", &compression, RI_NULL);
    ri::ReadOptions options;
    options.expandProcedurals = true;
    options.limits = command.limits;
    const std::uint64_t problems = ri::readRibFile(command.input.c_str(), options);
    RiEnd();
    if (output_loss_watch::outputLost()) {
        std::fprintf(stderr, "ribexpand: cannot write \"%s\"\n",
                     command.output == "-" ? "standard output" : command.output.c_str());
        return 1;
    }
    if (problems > 0) {
        std::fprintf(stderr, "ribexpand: %llu problem(s) reading \"%s\"%s\n", static_cast<unsigned long long>(problems),
                     command.input.c_str(), ontoItself ? "; it was left as it was" : "");
        return 1;
    }
    std::string why;
    if (!inPlace.commit(&why)) {
        std::fprintf(stderr, "ribexpand: %s\n", why.c_str());
        return 1;
    }
    return 0;
}
