// The whole picture hairview writes: one view of the strands filling it, or a sheet of
// the front, side, top and perspective views side by side with a caption in the corner
// giving the file name, the strand and point counts and the bounds.
#pragma once

#include <optional>
#include <string>

#include "Image.h"
#include "StrandSet.h"
#include "ViewCamera.h"

namespace hairview {

struct PictureSettings {
    int width = 1200;
    int height = 900;
    std::optional<View> view;          // none: the sheet of all four
    Up up = Up::Y;                     // the groom's axis that points up
    std::optional<ViewCamera> camera;  // a single view through this camera, before `view`
    Color background;                  // linear
    std::string title;                 // the file name the sheet's caption shows
    unsigned threads = 1;
};

Image drawPicture(const StrandSet& strands, const PictureSettings& settings);

}  // namespace hairview
