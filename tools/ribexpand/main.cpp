// ribexpand IN [OUT]: reads a RIB file and writes it back through the RenderMan
// Interface library with every procedural expanded in place, which is what a
// renderer sees of the file. "-" or nothing stands for the standard streams.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "OutputLossWatch.h"
#include "os/FileReplacement.h"
#include "os/InputFile.h"
#include "os/Platform.h"
#include "reader/RibReader.h"
#include "ri.h"

namespace {

const command_line::Program kProgram{
    "ribexpand",
    "usage: ribexpand [--binary] [--gzip] [--timeout SECONDS] [--program-time SECONDS] [--answer-size MIB] IN [OUT]\n"
    "  IN, OUT: RIB files; \"-\" or nothing for standard input and output (at a terminal,\n"
    "  with no IN, this text instead)\n"
    "  --binary: write binary RIB; --gzip: compress the output\n"
    "  RunProgram helpers are stopped, with their whole process group, when they\n"
    "  --timeout: stay silent this long (default 30; at least 0.001)\n"
    "  --program-time: run this long in all (default 600; at least 0.001)\n"
    "  --answer-size: answer more than this many MiB at once (default 4096)\n"
    "  A read gives up past 1000 problems, 32 nested files, 100000 nested blocks,\n"
    "  1000000 files and answers, 64 GiB or 2^34 requests; a string, comment or\n"
    "  array larger than 256 MiB, 2^28 numbers or 2^24 strings, or 256 MiB without a\n"
    "  request, stops its file. A search path over 64 KiB or 4096 folders is refused.\n"
    "  -h, --help: this text; --version: the version\n"
    "  exit status: 0 when everything was read and written as it was, 1 otherwise,\n"
    "  2 for bad usage; a file expanded onto itself is replaced only when it was read\n"
    "  without problems\n"};

struct Command {
    std::string input = "-";
    std::string output = "-";
    bool inputNamed = false;
    bool binary = false;
    bool gzip = false;
    ri::ReadLimits limits;
};

enum class Parsed { Run, Help, Version, Bad };

// A positive number no larger than `most` whose whole units (`unit` of them per one
// given) are at least one: the limits are kept in milliseconds and bytes, and a value
// that would round down to none of them must be refused, not turned into "no time".
bool number(const char* option, const char* text, double most, double unit, std::uint64_t& units,
            std::string& why) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value > 0) || value > most) {
        why = std::string("bad ") + option + " \"" + text + "\"";
        return false;
    }
    if (value * unit < 1) {
        why = std::string(option) + " \"" + text + "\" is below " + (unit == 1000 ? "a millisecond" : "a byte");
        return false;
    }
    units = static_cast<std::uint64_t>(value * unit);
    return true;
}

Parsed parse(int argc, char** argv, Command& command, std::string& why) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (command_line::isHelp(argv[i])) return Parsed::Help;
        if (command_line::isVersion(argv[i])) return Parsed::Version;
        const bool takesValue = arg == "--timeout" || arg == "--program-time" || arg == "--answer-size";
        if (takesValue && i + 1 >= argc) {
            why = command_line::missingValue(arg);
            return Parsed::Bad;
        }
        std::uint64_t units = 0;
        if (arg == "--binary") {
            command.binary = true;
        } else if (arg == "--gzip") {
            command.gzip = true;
        } else if (arg == "--timeout") {
            if (!number("timeout", argv[++i], 86400, 1000, units, why)) return Parsed::Bad;
            command.limits.programSilenceMilliseconds = static_cast<int>(units);
        } else if (arg == "--program-time") {
            if (!number("program time", argv[++i], 86400 * 7, 1000, units, why)) return Parsed::Bad;
            command.limits.programTotalMilliseconds = static_cast<int>(units);
        } else if (arg == "--answer-size") {
            if (!number("answer size", argv[++i], 1 << 24, 1024 * 1024, units, why)) return Parsed::Bad;
            command.limits.maxAnswerBytes = units;
        } else if (command_line::isOption(argv[i])) {
            why = command_line::unknownOption(arg);
            return Parsed::Bad;
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() > 2) {
        why = "too many files";
        return Parsed::Bad;
    }
    command.inputNamed = !files.empty();
    if (!files.empty()) command.input = files[0];
    if (files.size() == 2) command.output = files[1];
    return Parsed::Run;
}

// Whether both names lead to one existing file, under whatever names or links.
bool sameFile(const std::string& a, const std::string& b) { return a != "-" && b != "-" && os::sameFile(a, b); }

}  // namespace

int main(int argc, char** argv) {
    Command command;
    std::string why;
    switch (parse(argc, argv, command, why)) {
        case Parsed::Help:
            return kProgram.help();
        case Parsed::Version:
            return kProgram.version();
        case Parsed::Bad:
            return kProgram.usageError(why);
        case Parsed::Run:
            break;
    }
    // Started bare at a prompt, it would wait for RIB typed in by hand.
    if (!command.inputNamed && os::standardInputIsTerminal()) return kProgram.usageOnly();
    // The library reads whatever stream it is handed; a name on the command line is a
    // file, and only a regular file is one: a FIFO would hold the run for ever and
    // /dev/zero feed it without end. Standard input stays the stream, as "-".
    if (command.input != "-") {
        const os::InputFile input = os::openInputFile(command.input.c_str(), UINT64_MAX, &why);
        if (!input.file) {
            std::fprintf(stderr, "ribexpand: cannot open \"%s\": %s\n", command.input.c_str(), why.c_str());
            return 1;
        }
        std::fclose(input.file);
    }
    // The library reports a file it cannot open or write to the error handler. A file is
    // written aside and takes its name only at RiEnd, so expanding a file onto itself
    // reads the whole of it first. Onto itself, the new file takes the name only when
    // the whole input was read: the scene the user has must not give way to a part of it.
    std::string output = command.output;
    os::FileReplacement inPlace;
    const bool ontoItself = sameFile(command.input, command.output);
    if (ontoItself) {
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
    if (!inPlace.commit(&why)) {
        std::fprintf(stderr, "ribexpand: %s\n", why.c_str());
        return 1;
    }
    return 0;
}
