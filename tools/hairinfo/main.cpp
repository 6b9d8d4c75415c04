// hairinfo: what a technical director asks of a groom before rendering it, and the
// bound to give the procedural that reads it.
#include <cstdio>
#include <new>
#include <string>

#include "CommandLine.h"
#include "GroomFigures.h"
#include "GroomReport.h"
#include "HairFileReader.h"

namespace {

// The exit statuses promised in this text are kept elsewhere: main returns 0 and 1 itself and
// passes on what usageError gives for bad usage. Change them together.
const command_line::Program kProgram{
    "hairinfo",
    "usage: hairinfo [--json] HAIR-FILE\n"
    "  prints the groom's strands, points, the arrays the file holds, the header's default\n"
    "  thickness, transparency and colour, the fewest and most segments of a strand, and\n"
    "  the bound of its curves as RIB writes it, [x0 x1 y0 y1 z0 z1], padded by the widest\n"
    "  strand's half width: the bound for a procedural that reads the file\n"
    "  --json: the same as one JSON object on one line, for scripts\n"
    "  -h, --help: this text; --version: the version\n"
    "  exit status: 0 when the groom was read, 1 when it could not be, 2 for bad usage\n"};

// Filled in by parse and meaningful only when it returns Run; after a refusal it may be half
// filled.
struct Command {
    std::string file;
    bool json = false;
};

// Tells main how to go on. Only Bad comes with a reason in why.
enum class Parsed { Run, Help, Version, Bad };

// Goes over the arguments twice. The first pass looks only for help and version, so an unknown
// option followed by --help still shows the help; the second takes them in order and stops at the
// first one it cannot accept.
Parsed parse(int argc, char** argv, Command& command, std::string& why) {
    bool haveFile = false;
    // Help and the version win wherever they stand, as in every program of ours.
    for (int i = 1; i < argc; ++i) {
        if (command_line::isHelp(argv[i])) return Parsed::Help;
        if (command_line::isVersion(argv[i])) return Parsed::Version;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--json") {
            // The option may stand before or after the file, and giving it twice changes nothing.
            command.json = true;
        } else if (command_line::isOption(argv[i])) {
            why = command_line::unknownOption(arg);
            return Parsed::Bad;
        } else if (arg == "-") {
            why = "a groom is read from a named HAIR file, not from standard input";
            return Parsed::Bad;
        } else if (haveFile) {
            // Refused even when it repeats the first name.
            why = "one hair file at a time, not also \"" + arg + "\"";
            return Parsed::Bad;
        } else {
            command.file = arg;
            haveFile = true;
        }
    }
    if (!haveFile) {
        why = "no hair file";
        return Parsed::Bad;
    }
    return Parsed::Run;
}

}  // namespace

int main(int argc, char** argv) {
    Command command;
    std::string why;
    switch (parse(argc, argv, command, why)) {
        case Parsed::Help: return kProgram.help();
        case Parsed::Version: return kProgram.version();
        case Parsed::Bad: return kProgram.usageError(why);
        case Parsed::Run: break;
    }
    // Reading, figuring and building the report all allocate in proportion to the input, so
    // running out of memory in any of them ends as one line on stderr and status 1.
    try {
        hair::HairData hair;
        // The reader fills the same string that parse leaves untouched when it returns Run.
        if (!hair::readHairFile(command.file.c_str(), hair, why)) {
            std::fprintf(stderr, "hairinfo: %s: %s\n", command.file.c_str(), why.c_str());
            return 1;
        }
        // The report is built whole before any of it is printed, so running out of memory on the
        // way leaves standard output empty.
        const hairinfo::GroomFigures figures = hairinfo::figuresOf(hair);
        const std::string report =
            command.json ? hairinfo::reportJson(command.file, figures) : hairinfo::reportText(command.file, figures);
        // A report cut short by a full disk or a closed pipe is no report.
        if (std::fputs(report.c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
            // fputs may only have filled the buffer, so it is the flush that brings a failed write
            // to light while the exit status can still show it.
            std::fprintf(stderr, "hairinfo: cannot write the report to standard output\n");
            return 1;
        }
        return 0;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "hairinfo: %s: not enough memory to read it\n", command.file.c_str());
        return 1;
    }
}
