// ribexpand IN [OUT]: reads a RIB file and writes it back through the RenderMan
// Interface library with every procedural expanded in place, which is what a
// renderer sees of the file. "-" or nothing stands for the standard streams.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "OutputLossWatch.h"
#include "reader/RibReader.h"
#include "ri.h"

namespace {

constexpr const char* kUsage =
    "usage: ribexpand [--binary] [--gzip] [--timeout SECONDS] IN [OUT]\n"
    "  IN, OUT: RIB files; \"-\" or nothing for standard input and output\n"
    "  --binary: write binary RIB; --gzip: compress the output\n"
    "  --timeout: how long a RunProgram helper may stay silent (default 30)\n";

struct Command {
    std::string input = "-";
    std::string output = "-";
    bool binary = false;
    bool gzip = false;
    int timeoutMilliseconds = 30000;
};

bool parse(int argc, char** argv, Command& command) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--binary") {
            command.binary = true;
        } else if (arg == "--gzip") {
            command.gzip = true;
        } else if (arg == "--timeout" && i + 1 < argc) {
            char* end = nullptr;
            const double seconds = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(seconds > 0) || seconds > 86400) {
                std::fprintf(stderr, "ribexpand: bad timeout \"%s\"\n", argv[i]);
                return false;
            }
            command.timeoutMilliseconds = static_cast<int>(seconds * 1000);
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

}  // namespace

int main(int argc, char** argv) {
    Command command;
    if (!parse(argc, argv, command)) return 2;
    // The library reports a file it cannot open or write to the error handler. A file is
    // written aside and takes its name only at RiEnd, so expanding a file onto itself
    // reads the whole of it first.
    RiErrorHandler(output_loss_watch::handler);
    RiBegin(const_cast<RtToken>(command.output.c_str()));
    RtToken format = const_cast<RtToken>(command.binary ? "binary" : "ascii");
    RtToken compression = const_cast<RtToken>(command.gzip ? "gzip" : "none");
    RiOption(const_cast<RtToken>("rib"), "format", &format, "compression", &compression, RI_NULL);
    ri::ReadOptions options;
    options.expandProcedurals = true;
    options.programTimeoutMilliseconds = command.timeoutMilliseconds;
    const int problems = ri::readRibFile(command.input.c_str(), options);
    RiEnd();
    if (output_loss_watch::outputLost()) {
        std::fprintf(stderr, "ribexpand: cannot write \"%s\"\n",
                     command.output == "-" ? "standard output" : command.output.c_str());
        return 1;
    }
    if (problems > 0) {
        std::fprintf(stderr, "ribexpand: %d problem(s) reading \"%s\"\n", problems, command.input.c_str());
        return 1;
    }
    return 0;
}
