/*
 * Turns the command line into ViewOptions, or into a help, version or bad-usage result. One pass
 * from left to right collects file names and hands each option's value to its parser, which checks
 * the text and stores the result straight into the options. The first bad argument ends the pass
 * with a message in `error`, so options may be partly filled unless the result is Draw. The file
 * count is checked last.
 */
#include "ViewOptions.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "CommandLine.h"

namespace hairview {

// The limits and defaults stand here as plain text, so a change to the constants or to ViewOptions
// must be repeated here and in the error messages below.
const char* const kUsage =
    "usage: hairview IN OUT.png [--size WxH] [--view front|side|top|persp|camera|sheet]\n"
    "                [--up y|z] [--background R,G,B]\n"
    "  draws the strands of IN into a PNG picture, without a renderer\n"
    "  IN: a HAIR file, or a RIB file (\"-\" for standard input) whose curves are drawn as\n"
    "      a renderer would get them: archives and procedurals expanded, conditions\n"
    "      evaluated, transformations and colour samples applied\n"
    "  --size: the picture in pixels (default 1200x900; 16 to 16384 a side, 32 Mpixels\n"
    "      in all); with --view camera it stands for the frame's Format, as a render\n"
    "      at that resolution would frame it\n"
    "  --view: front (from +z), side (from +x), top (from +y), persp, camera, or sheet,\n"
    "      all four side by side with the file name, counts and bounds (the default);\n"
    "      camera looks through the camera of a RIB file's first frame (Format,\n"
    "      FrameAspectRatio, ScreenWindow, Projection and the transformation at\n"
    "      WorldBegin; 640x480 without a Format), so the hair sits where it renders\n"
    "  --up: the axis that points up in the groom, y (the default) or z; with z, front\n"
    "      looks from -y, side from +x and top from +z\n"
    "  --background: the colour behind the strands, 0 to 1 each (default 0.16,0.16,0.17)\n"
    "  -h, --help: this text; --version: the version\n"
    "  exit status: 0 when the picture was written, 1 when the input could not be read\n"
    "  in full or the picture not written (no picture is left behind), 2 for bad usage\n";

namespace {

// A whole number from `text` up to `end`, within [low, high].
bool wholeNumber(const char* text, const char* end, int low, int high, int& value) {
    // Six digits at most keep the sum below 1000000, so it cannot overflow an int; an empty part,
    // as in "x900", is refused too.
    if (text == end || end - text > 6) return false;
    value = 0;
    for (const char* c = text; c < end; ++c) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + (*c - '0');
    }
    return value >= low && value <= high;
}

// Splits at the first x: "1200x900" gives 1200 and 900, while in "12x34x56" the second x fails the
// digit test. Width and height may already be overwritten when this returns false.
bool parseSize(const std::string& text, ViewOptions& options) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const char* begin = text.c_str();
    return wholeNumber(begin, begin + x, kMinSide, kMaxSide, options.width) &&
           wholeNumber(begin + x + 1, begin + text.size(), kMinSide, kMaxSide, options.height) &&
           static_cast<long long>(options.width) * options.height <= kMaxPixels;
}

// An empty `view` stands for both the sheet and the scene camera; `sceneCamera` tells them apart.
bool parseView(const std::string& text, ViewOptions& options) {
    static const std::pair<const char*, View> kViews[] = {
        {"front", View::Front}, {"side", View::Side}, {"top", View::Top}, {"persp", View::Perspective}};
    // Assigned for every name, so that in "--view camera --view top" the later option clears the
    // flag.
    options.sceneCamera = text == "camera";
    if (text == "sheet" || options.sceneCamera) {
        options.view.reset();
        return true;
    }
    for (const auto& [name, view] : kViews)
        if (text == name) {
            options.view = view;
            return true;
        }
    return false;
}

bool parseUp(const std::string& text, ViewOptions& options) {
    if (text != "y" && text != "z") return false;
    options.up = text == "y" ? Up::Y : Up::Z;
    return true;
}

// The colour is stored only once all three numbers have passed, so a refused text leaves the
// background as it was.
bool parseBackground(const std::string& text, ViewOptions& options) {
    float values[3];
    const char* at = text.c_str();
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        values[i] = std::strtof(at, &end);
        // Written as a negated range test so that "nan", which strtof accepts, fails as well.
        if (end == at || !(values[i] >= 0 && values[i] <= 1)) return false;
        if (i < 2 && *end != ',') return false;
        if (i == 2 && *end != '\0') return false;
        // Steps over the comma; after the third number the pointer is past the terminator, but the
        // loop ends before reading it.
        at = end + 1;
    }
    options.background = {values[0], values[1], values[2]};
    return true;
}

}  // namespace

// `arguments` must start after the program name, which would otherwise count as a file.
CommandKind parseViewOptions(int count, char** arguments, ViewOptions& options, std::string& error) {
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
        const char* argument = arguments[i];
        // Help and version win over whatever follows them, but not over a mistake earlier on the
        // line.
        if (command_line::isHelp(argument)) return CommandKind::Help;
        if (command_line::isVersion(argument)) return CommandKind::Version;
        if (!command_line::isOption(argument)) {
            files.push_back(argument);
            continue;
        }
        const std::string option = argument;
        // Tested before the value is looked for, so a misspelt last option is reported as unknown
        // rather than as lacking a value.
        if (option != "--size" && option != "--view" && option != "--up" && option != "--background") {
            error = command_line::unknownOption(option);
            return CommandKind::BadUsage;
        }
        if (i + 1 >= count) {
            error = command_line::missingValue(option);
            return CommandKind::BadUsage;
        }
        // The next argument is taken as the value whatever it looks like: "--size --up" is
        // reported as a bad size.
        const std::string value = arguments[++i];
        // Stays set once given, since a size equal to the default could not be told from none by
        // its numbers.
        options.sizeGiven = options.sizeGiven || option == "--size";
        if (option == "--size" && !parseSize(value, options)) {
            error = "bad --size \"" + value + "\": give WIDTHxHEIGHT, 16 to 16384 each, 32 Mpixels at most";
            return CommandKind::BadUsage;
        }
        if (option == "--view" && !parseView(value, options)) {
            error = "bad --view \"" + value + "\": give front, side, top, persp, camera or sheet";
            return CommandKind::BadUsage;
        }
        if (option == "--up" && !parseUp(value, options)) {
            error = "bad --up \"" + value + "\": give y or z";
            return CommandKind::BadUsage;
        }
        if (option == "--background" && !parseBackground(value, options)) {
            error = "bad --background \"" + value + "\": give R,G,B, each 0 to 1";
            return CommandKind::BadUsage;
        }
    }
    if (files.size() != 2) {
        error = files.size() < 2 ? "give an input file and a PNG file to write" : "too many files";
        return CommandKind::BadUsage;
    }
    options.input = files[0];
    options.output = files[1];
    return CommandKind::Draw;
}

}  // namespace hairview
