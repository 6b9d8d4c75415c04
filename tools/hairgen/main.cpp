// hairgen: writes a sample groom in the HAIR format, the same for the same options.
#include <cstdio>
#include <new>
#include <string>

#include "CommandLine.h"
#include "GroomOptions.h"
#include "HairFileWriter.h"

// Passes the arguments on without the program name. Help and version are answered before any groom
// is grown, since the parser accepts them without an output name.
int main(int argc, char** argv) {
    hairgen::GroomOptions options;
    std::string error;
    const command_line::Program program{"hairgen", hairgen::kGroomUsage};
    if (!hairgen::parseGroomOptions(argc - 1, argv + 1, options, error)) return program.usageError(error);
    if (options.help) return program.help();
    if (options.version) return program.version();
    // Strand and point counts within the accepted range can still exceed memory, so a failed
    // allocation ends with a message and status 1, as a failed write does.
    try {
        const hair::HairData groom = hair::growGroom(options.groom);
        if (!hair::writeHairFile(options.output.c_str(), groom, error)) {
            std::fprintf(stderr, "hairgen: %s\n", error.c_str());
            return 1;
        }
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "hairgen: not enough memory for %u strands of %u points\n", options.groom.strands,
                     options.groom.pointsPerStrand);
        return 1;
    }
    return 0;
}
