// hairview's command line: IN OUT.png [--size WxH] [--view front|side|top|persp|camera|sheet]
// [--up y|z] [--background R,G,B], with the conventions every program shares.
#pragma once

#include <optional>
#include <string>

#include "Image.h"
#include "ViewCamera.h"

namespace hairview {

extern const char* const kUsage;

struct ViewOptions {
    std::string input;
    std::string output;
    int width = 1200;
    int height = 900;
    bool sizeGiven = false;                 // --size, which a scene camera's Format yields to
    std::optional<View> view;               // none: the sheet, or the scene's camera
    bool sceneCamera = false;               // --view camera: through the RIB frame's camera
    Up up = Up::Y;
    Color background{0.16f, 0.16f, 0.17f};  // as the PNG shows it, 0 to 1
};

enum class CommandKind { Draw, Help, Version, BadUsage };

// Reads the arguments after the program's name. BadUsage leaves the reason in `error`.
CommandKind parseViewOptions(int count, char** arguments, ViewOptions& options, std::string& error);

// Bounds on --size: enough for a caption, and a picture that fits in memory.
constexpr int kMinSide = 16;
constexpr int kMaxSide = 16384;
constexpr long long kMaxPixels = 1LL << 25;

}  // namespace hairview
