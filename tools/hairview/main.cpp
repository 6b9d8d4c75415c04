// hairview IN OUT.png: a picture of a groom without a renderer, from a HAIR file or from
// the curves a RIB file gives a renderer.
#include <cstdio>
#include <new>
#include <optional>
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
    // A path with no slash comes back whole, so "-" keeps its name; "grooms/a.hair" gives
    // "a.hair".
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The picture through the scene's camera, --size standing for its Format.
bool throughSceneCamera(const hairview::ViewOptions& options, hairview::SceneCamera camera,
                        hairview::PictureSettings& settings, std::string& error) {
    using namespace hairview;
    // The camera is a by-value copy, so putting --size into it leaves the caller's camera as it
    // was read. Without --size the frame's own Format has to keep the bounds --size is held to:
    // 16384x16384 passes on each side but, at 2^28 pixels, exceeds the 2^25 allowed. The product
    // is taken in long long so that large sides cannot overflow int.
    if (options.sizeGiven) {
        camera.xResolution = options.width;
        camera.yResolution = options.height;
    } else if (camera.xResolution < kMinSide || camera.yResolution < kMinSide || camera.xResolution > kMaxSide ||
               camera.yResolution > kMaxSide ||
               static_cast<long long>(camera.xResolution) * camera.yResolution > kMaxPixels) {
        error = "the frame's Format " + std::to_string(camera.xResolution) + "x" + std::to_string(camera.yResolution) +
                " is not a size hairview draws; give --size";
        return false;
    }
    // Replaces the size main filled in from the options, which is the 1200x900 default when --size
    // is absent.
    settings.width = camera.xResolution;
    settings.height = camera.yResolution;
    settings.camera = ViewCamera::throughScene(camera, settings.width, settings.height);
    if (!settings.camera) {
        error = "the frame's camera transformation flattens space; there is no view through it";
        return false;
    }
    return true;
}

}  // namespace

// Exit status 0 means the picture was written; 1 means that reading, framing, drawing or writing
// failed. Usage errors are reported through `program`, which supplies their status.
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
    if (options.input == "-" && os::standardInputIsTerminal()) return program.usageOnly();
    // Covers reading, drawing and writing alike, as each can run out of memory on a large groom.
    try {
        StrandSet strands;
        std::optional<SceneCamera> camera;
        if (!readStrands(options.input, strands, error, &camera)) {
            std::fprintf(stderr, "hairview: %s: %s\n", options.input.c_str(), error.c_str());
            return 1;
        }
        PictureSettings settings;
        settings.width = options.width;
        settings.height = options.height;
        settings.view = options.view;
        settings.up = options.up;
        // Only reading the input tells whether it has a camera, so this usage error comes late. It
        // must precede the next check, which dereferences `camera`.
        if (options.sceneCamera && !camera)
            return program.usageError(
                "--view camera needs a RIB frame with a camera (a Projection, Format, ScreenWindow or camera "
                "transformation before WorldBegin)");
        if (options.sceneCamera && !throughSceneCamera(options, *camera, settings, error)) {
            std::fprintf(stderr, "hairview: %s: %s\n", options.input.c_str(), error.c_str());
            return 1;
        }
        // The option holds the colour as the PNG shows it, while the drawing takes linear light:
        // on the sRGB curve 0.16 becomes about 0.022.
        settings.background = {linearFromSrgb(options.background.r), linearFromSrgb(options.background.g),
                               linearFromSrgb(options.background.b)};
        settings.title = baseName(options.input);
        std::string problem;
        settings.threads = os::threadsAllowed(os::kThreadsVariable, &problem);
        // A problem with the thread setting is only a warning; drawing goes on with the count
        // returned.
        if (!problem.empty()) std::fprintf(stderr, "hairview: %s\n", problem.c_str());
        const Image image = drawPicture(strands, settings);
        // The image no longer needs the strands, so their memory is given back before the PNG is
        // written.
        strands = StrandSet();
        if (!writePng(options.output, image, error)) {
            // Unlike the messages above, this one adds no path: `error` itself has to name the
            // output.
            std::fprintf(stderr, "hairview: %s\n", error.c_str());
            return 1;
        }
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "hairview: not enough memory to draw %s\n", options.input.c_str());
        return 1;
    }
    return 0;
}
