// hairrib: turns one hair file into one RIB file through the bridge library: ASCII,
// or binary and/or gzip-compressed when asked.
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

#include "CommandLine.h"
#include "HairFileReader.h"
#include "HairRender.h"
#include "IPrman.h"
#include "ModuleLoader.h"
#include "OutputLossWatch.h"
#include "RibBoundText.h"
#include "os/FileReplacement.h"
#include "os/InputFile.h"
#include "os/Platform.h"

namespace {

const command_line::Program kProgram{
    "hairrib",
    "usage: hairrib [--binary] [--gzip] HAIR-FILE [RIB-FILE]\n"
    "  writes the hair file's strands as RIB curves into RIB-FILE (default: HAIR-FILE.rib)\n"
    "  --binary: write binary RIB; --gzip: compress the RIB; the default is plain ASCII\n"
    "  -h, --help: this text; --version: the version\n"
    "  RIB-FILE \"-\" is standard output; a file that holds a hair file is never written over\n"
    "  standard output gets the line \"4\" (standard error, when the RIB goes to standard\n"
    "  output), messages go to standard error\n"
    "  exit status: 0 when the RIB was written, 1 when the hair file did not load or the\n"
    "  RIB could not be written, 2 for bad usage, 255 when the bridge IPrman.dll is missing\n"};

struct Command {
    const char* hairFile = nullptr;
    std::string output;
    bool binary = false;
    bool gzip = false;
};

enum class Parsed { Run, Help, Version, Bad };

// Arguments that start with '-' are options, anywhere on the line; the first other
// argument is the hair file, the second the RIB file and any further ones are ignored.
Parsed parse(int argc, char** argv, Command& command, std::string& why) {
    const char* ribFile = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (command_line::isHelp(arg)) return Parsed::Help;
        if (command_line::isVersion(arg)) return Parsed::Version;
        if (std::string(arg) == "--binary") {
            command.binary = true;
        } else if (std::string(arg) == "--gzip") {
            command.gzip = true;
        } else if (command_line::isOption(arg)) {
            why = command_line::unknownOption(arg);
            return Parsed::Bad;
        } else if (command.hairFile == nullptr) {
            command.hairFile = arg;
        } else if (ribFile == nullptr) {
            ribFile = arg;
        }
    }
    if (command.hairFile == nullptr) {
        why = "no hair file";
        return Parsed::Bad;
    }
    command.output = ribFile != nullptr ? ribFile : std::string(command.hairFile) + ".rib";
    return Parsed::Run;
}

// RIB parameter lists carry a string as the address of a string pointer.
void setRibOption(IPrman* ri, const char* token, const char* value) {
    char name[] = "rib";
    std::string tokenText(token), valueText(value);
    char* valuePointer = &valueText[0];
    ri->Option(name, &tokenText[0], static_cast<RtPointer>(&valuePointer), RI_NULL);
}

// Comments at the top of the RIB for whoever opens it: where the hair came from, how
// much there is, and the bound that a procedural reading the same hair file needs.
void noteTheGroom(IPrman* ri, const char* hairFile, const HairRender& hair) {
    // The comment is written right after its '#': the space keeps it readable.
    char comment[] = "comment";
    ri->ArchiveRecord(comment, (std::string(" hair file: ") + hairFile).c_str());
    ri->ArchiveRecord(comment, (" strands: " + std::to_string(hair.StrandCount())).c_str());
    RtBound bound;
    const std::string boundText = hair.Bound(bound) ? " bound: " + rib_bound_text::ribBoundText(bound)
                                                    : std::string(" bound: none, no strand has two points");
    ri->ArchiveRecord(comment, boundText.c_str());
}

// The bridge passes each call on to a renderer library, which reports a file it could
// not open or write to its installed error handler, not to the caller of End. The
// handler is installed in that library, found through the bridge that loaded it: a run
// whose RIB was lost must not end as a success.
using ErrorHandlerCall = RtVoid (*)(RtErrorHandler);

void watchRendererErrors(const ModuleLoader& bridge) {
    if (auto install = reinterpret_cast<ErrorHandlerCall>(os::findSymbol(bridge.handle, "RiErrorHandler")))
        install(output_loss_watch::handler);
}

// Whether the file named holds a hair file: a forgotten output name lets a shell's glob
// ("hairrib *.hair") put the second hair file in its place, which RIB must not replace.
bool holdsHairFile(const std::string& path) {
    const os::InputFile input = os::openInputFile(path.c_str(), UINT64_MAX, nullptr);
    if (!input.file) return false;
    char start[4];
    const std::size_t got = std::fread(start, 1, sizeof start, input.file);
    std::fclose(input.file);
    return hair::startsWithHairSignature(start, got);
}

int exportHair(const Command& command) {
    if (holdsHairFile(command.output)) {
        std::fprintf(stderr, "Dez: %s holds a hair file; the RIB is not written over it\n", command.output.c_str());
        return 1;
    }
    HairRender hair;
    if (!hair.Load(command.hairFile)) {
        std::fprintf(stderr, "Dez: Loading %s failed\n", command.hairFile);
        // The reason in the hair library's own words, on a line of its own so that the
        // line above stays as scripts know it.
        const std::string why = hair.LoadError();
        std::fprintf(stderr, "Dez: %s: %s\n", command.hairFile, why.empty() ? "not a hair file" : why.c_str());
        // A hair file that did not load is a failure: a batch of exports must not
        // count it as written.
        return 1;
    }
    std::fprintf(stderr, "Dez: Loading succesed\n");

    ModuleLoader bridge;
    bridge.Open("IPrman.dll", "getIPrman");
    if (bridge.entry == nullptr) return -1;
    IPrman* ri = bridge.entry();
    if (ri == nullptr) {
        std::fprintf(stderr, "Dez: %s gave no interface\n", bridge.moduleName.c_str());
        return -1;
    }
    watchRendererErrors(bridge);
    // Chunks that GenRIB hands over as procedurals land in the file at once.
    ri->expandProcedurals = true;
    std::string output = command.output;
    ri->Begin(&output[0]);
    setRibOption(ri, "format", command.binary ? "binary" : "ascii");
    setRibOption(ri, "compression", command.gzip ? "gzip" : "none");
    noteTheGroom(ri, command.hairFile, hair);
    hair.GenRIB(ri);
    ri->End();
    if (output_loss_watch::outputLost()) {
        std::fprintf(stderr, "Dez: Cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Command command;
    std::string why;
    const Parsed parsed = parse(argc, argv, command, why);
    if (parsed == Parsed::Help) return kProgram.help();
    if (parsed == Parsed::Version) return kProgram.version();
    // Every run that works on (or asks for) a hair file starts with this line, on the
    // error stream when the RIB itself goes to standard output, which it would corrupt.
    std::FILE* lineFour =
        parsed == Parsed::Run && os::writesToStandardOutput(command.output) ? stderr : stdout;
    std::fprintf(lineFour, "%d\n", 4);
    // The line comes first even when the messages share its destination.
    std::fflush(lineFour);
    if (parsed == Parsed::Bad) return kProgram.usageError(why);
    try {
        return exportHair(command);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "Dez: not enough memory for %s\n", command.hairFile);
        return 1;
    }
}
