// ribgenhost: runs a RIB generator library outside Maya, as the renderer host would
// for one node, and writes what it generates into a RIB file.
#include <cstdio>
#include <vector>

#include "CommandLine.h"
#include "HostOptions.h"
#include "OutputLossWatch.h"
#include "RIBGen.h"
#include "os/Platform.h"
#include "ri.h"

namespace {

// The generator library, closed however the run ends.
struct LoadedLibrary {
    os::LibraryHandle handle;
    ~LoadedLibrary() { os::closeLibrary(handle); }
};

}  // namespace

int main(int argc, char** argv) {
    ribgenhost::HostOptions options;
    std::string error;
    const command_line::Program program{"ribgenhost", ribgenhost::kHostUsage};
    if (!ribgenhost::parseHostOptions(argc - 1, argv + 1, options, error)) return program.usageError(error);
    if (options.help) return program.help();
    if (options.version) return program.version();

    LoadedLibrary plugin{os::openLibrary(options.plugin.c_str())};
    if (plugin.handle == nullptr) {
        std::fprintf(stderr, "ribgenhost: cannot load %s: %s\n", options.plugin.c_str(),
                     os::lastLibraryError().c_str());
        return 2;
    }
    auto create = reinterpret_cast<RIBGenCreateFunction>(os::findSymbol(plugin.handle, kRIBGenCreateName));
    auto destroy = reinterpret_cast<RIBGenDestroyFunction>(os::findSymbol(plugin.handle, kRIBGenDestroyName));
    if (create == nullptr || destroy == nullptr) {
        std::fprintf(stderr, "ribgenhost: %s has no %s or %s\n", options.plugin.c_str(), kRIBGenCreateName,
                     kRIBGenDestroyName);
        return 2;
    }
    // "-" puts the RIB on standard output, as for the other programs; the results go to
    // the error stream then, so as not to mix with it.
    const bool ribOnStandardOutput = options.output == "-";
    std::FILE* results = ribOnStandardOutput ? stderr : stdout;
    const char* outputName = ribOnStandardOutput ? "standard output" : options.output.c_str();
    // The library reports a file it cannot open or write to the error handler; a file
    // that cannot be opened stops the run before any generation.
    RiErrorHandler(output_loss_watch::handler);
    RiBegin(const_cast<RtToken>(options.output.c_str()));
    if (output_loss_watch::outputLost()) {
        RiEnd();
        std::fprintf(stderr, "ribgenhost: cannot write %s\n", outputName);
        return 2;
    }

    std::vector<RtToken> names;
    std::vector<RtPointer> values;
    for (ribgenhost::GeneratorArgument& argument : options.arguments) {
        names.push_back(argument.name.data());
        values.push_back(argument.isString ? static_cast<RtPointer>(&argument.textPointer) : &argument.number);
    }

    RIBGen* generator = create();
    if (generator == nullptr) {
        std::fprintf(stderr, "ribgenhost: %s made no generator\n", options.plugin.c_str());
        return 2;
    }
    RibGenHost host(options.settings);
    generator->ApplyArguments(nullptr, static_cast<int>(names.size()), names.data(), values.data());
    int result = 0;
    for (int i = 0; i < options.times; ++i) {
        result = generator->GenerateRib(&host);
        std::fprintf(results, "%d\n", result);
    }
    RiEnd();
    destroy(generator);
    std::fflush(results);
    if (output_loss_watch::outputLost()) {
        std::fprintf(stderr, "ribgenhost: cannot write %s\n", outputName);
        return 2;
    }
    return result == 1 ? 0 : 1;
}
