#include "HairInput.h"

#include "HairFileReader.h"

namespace hairview {

StrandSet strandsOfHair(const hair::HairData& hair) {
    StrandSet strands;
    strands.firstPoint.reserve(std::size_t(hair.strandCount) + 1);
    strands.points.reserve(std::size_t(hair.pointCount) * 3);
    strands.width.reserve(hair.pointCount);
    strands.color.reserve(std::size_t(hair.pointCount) * 3);
    strands.opacity.reserve(hair.pointCount);
    uint64_t point = 0;
    for (uint32_t s = 0; s < hair.strandCount; ++s) {
        const uint64_t count = hair.pointsOfStrand(s);
        // A strand of one point is no curve, and the exporter leaves it out.
        if (count >= 2) {
            const uint64_t end = point + count;
            strands.points.insert(strands.points.end(), hair.points.begin() + 3 * point, hair.points.begin() + 3 * end);
            for (uint64_t i = point; i < end; ++i) {
                strands.width.push_back(hair.has(hair::kThicknessArray) ? hair.thickness[i] : hair.defaultThickness);
                const float* color = hair.has(hair::kColorArray) ? &hair.color[3 * i] : hair.defaultColor;
                strands.color.insert(strands.color.end(), color, color + 3);
                strands.opacity.push_back(
                    1.0f - (hair.has(hair::kTransparencyArray) ? hair.transparency[i] : hair.defaultTransparency));
            }
            // The exporter writes catmull-rom curves through the points.
            strands.endStrand(true);
        }
        point += count;
    }
    return strands;
}

bool readHairStrands(const std::string& path, StrandSet& strands, std::string& error) {
    hair::HairData hair;
    if (!hair::readHairFile(path.c_str(), hair, error)) return false;
    strands = strandsOfHair(hair);
    return true;
}

}  // namespace hairview
