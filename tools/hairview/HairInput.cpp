#include "HairInput.h"

#include <algorithm>
#include <utility>

#include "HairFileReader.h"

namespace hairview {

namespace {

// The array of `name` the file holds, or `count` copies of the header's default.
PointArray<float> perPoint(hair::HairData& hair, hair::HairArrays name, PointArray<float>& array, std::size_t count,
                           const float* fallback, int components) {
    if (hair.has(name)) return std::move(array);
    PointArray<float> filled(count * components);
    for (std::size_t i = 0; i < filled.size(); ++i) filled[i] = fallback[i % components];
    return filled;
}

}  // namespace

StrandSet strandsOfHair(hair::HairData&& hair) {
    StrandSet strands;
    strands.firstPoint.reserve(std::size_t(hair.strandCount) + 1);
    strands.smooth.reserve(hair.strandCount);
    // A strand of one point is no curve, and the exporter leaves it out: the points of
    // the strands kept move down over it, in place.
    std::uint64_t from = 0, kept = 0;
    auto moveDown = [&](hair::HairArray<float>& array, hair::HairArrays name, int components, std::uint64_t count) {
        if (hair.has(name) && kept != from)
            std::copy(array.begin() + components * from, array.begin() + components * (from + count),
                      array.begin() + components * kept);
    };
    for (std::uint32_t s = 0; s < hair.strandCount; ++s) {
        const std::uint64_t count = hair.pointsOfStrand(s);
        if (count >= 2) {
            moveDown(hair.points, hair::kPointsArray, 3, count);
            moveDown(hair.thickness, hair::kThicknessArray, 1, count);
            moveDown(hair.transparency, hair::kTransparencyArray, 1, count);
            moveDown(hair.color, hair::kColorArray, 3, count);
            kept += count;
            strands.firstPoint.push_back(kept);
            // The exporter writes catmull-rom curves through the points.
            strands.smooth.push_back(true);
        }
        from += count;
    }
    const float origin[3] = {0, 0, 0};
    strands.points = perPoint(hair, hair::kPointsArray, hair.points, kept, origin, 3);
    strands.points.resize(3 * kept);
    strands.width = perPoint(hair, hair::kThicknessArray, hair.thickness, kept, &hair.defaultThickness, 1);
    strands.width.resize(kept);
    strands.color = perPoint(hair, hair::kColorArray, hair.color, kept, hair.defaultColor, 3);
    strands.color.resize(3 * kept);
    strands.opacity = perPoint(hair, hair::kTransparencyArray, hair.transparency, kept, &hair.defaultTransparency, 1);
    strands.opacity.resize(kept);
    for (float& opacity : strands.opacity) opacity = 1.0f - opacity;
    return strands;
}

bool readHairStrands(const std::string& path, StrandSet& strands, std::string& error) {
    hair::HairData hair;
    if (!hair::readHairFile(path.c_str(), hair, error)) return false;
    strands = strandsOfHair(std::move(hair));
    return true;
}

}  // namespace hairview
