// hairview IN OUT.png: a picture of a groom without a renderer, from a HAIR file or from
// the curves a RIB file gives a renderer.
#include <cstdio>
#include <new>
#include <string>

#include "CommandLine.h"
#include "Picture.h"
#include "PngFile.h"
#include "StrandInput.h"
#include "ViewOptions.h"
#include "os/Platform.h"

namespace {

// The name the sheet's caption shows: the file's own name, without its folders.
std::string baseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace hairview;
    const command_line::Program program("hairview", kUsage);
    if (argc < 2) return program.usageOnly();
    ViewOptions options;
    std::string error;
    switch (parseViewOptions(argc - 1, argv + 1, options, error)) {
        case CommandKind::Help:
            return program.help();
        case CommandKind::Version:
            return program.version();
        case CommandKind::BadUsage:
            return program.usageError(error);
        case CommandKind::Draw:
            break;
    }
    // "-" reads RIB from standard input; nobody types RIB at a prompt.
    if (options.input == "-" && command_line::standardInputIsTerminal()) return program.usageOnly();
    try {
        StrandSet strands;
        if (!readStrands(options.input, strands, error)) {
            std::fprintf(stderr, "hairview: %s: %s\n", options.input.c_str(), error.c_str());
            return 1;
        }
        PictureSettings settings;
        settings.width = options.width;
        settings.height = options.height;
        settings.view = options.view;
        settings.up = options.up;
        settings.background = {linearFromSrgb(options.background.r), linearFromSrgb(options.background.g),
                               linearFromSrgb(options.background.b)};
        settings.title = baseName(options.input);
        std::string problem;
        settings.threads = os::threadsAllowed(os::kThreadsVariable, &problem);
        if (!problem.empty()) std::fprintf(stderr, "hairview: %s\n", problem.c_str());
        const Image image = drawPicture(strands, settings);
        strands = StrandSet();
        if (!writePng(options.output, image, error)) {
            std::fprintf(stderr, "hairview: %s\n", error.c_str());
            return 1;
        }
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "hairview: not enough memory to draw %s\n", options.input.c_str());
        return 1;
    }
    return 0;
}
