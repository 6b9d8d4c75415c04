#include "HairInput.h"

#include <algorithm>
#include <utility>

#include "HairFileReader.h"

namespace hairview {

namespace {

// Takes a HAIR file's arrays as the reader reads them into the strands' points, each
// point's values side by side, the colours and opacities at half precision: the file's
// arrays are never held as they are.
class PointsOfHair : public hair::HairArrayConsumer {
  public:
    explicit PointsOfHair(StrandSet& strands) : strands_(strands) {}

    std::uint32_t arraysTaken() const override {
        return hair::kPointsArray | hair::kThicknessArray | hair::kColorArray | hair::kTransparencyArray;
    }
    // The header's defaults go in first, for the arrays the file does not hold.
    void begin(const hair::HairData& header) override {
        strands_.points.resize(header.pointCount);
        const Half color[3] = {header.defaultColor[0], header.defaultColor[1], header.defaultColor[2]};
        const Half opacity = 1.0f - header.defaultTransparency;
        if ((header.arrays & arraysTaken()) == arraysTaken()) return;
        for (StrandPoint& point : strands_.points) {
            if (!header.has(hair::kPointsArray)) std::fill(point.position, point.position + 3, 0.0f);
            if (!header.has(hair::kThicknessArray)) point.width = header.defaultThickness;
            if (!header.has(hair::kColorArray)) std::copy(color, color + 3, point.color);
            if (!header.has(hair::kTransparencyArray)) point.opacity = opacity;
        }
    }
    void take(hair::HairArrays array, std::uint64_t first, const float* values, std::size_t count) override {
        StrandPoint* const points = strands_.points.data();
        switch (array) {
            case hair::kPointsArray:
                for (std::size_t i = 0; i < count; ++i) points[(first + i) / 3].position[(first + i) % 3] = values[i];
                break;
            case hair::kThicknessArray:
                for (std::size_t i = 0; i < count; ++i) points[first + i].width = values[i];
                break;
            case hair::kColorArray:
                for (std::size_t i = 0; i < count; ++i) points[(first + i) / 3].color[(first + i) % 3] = values[i];
                break;
            case hair::kTransparencyArray:
                for (std::size_t i = 0; i < count; ++i) points[first + i].opacity = 1.0f - values[i];
                break;
            default:
                break;
        }
    }

  private:
    StrandSet& strands_;
};

// Keeps the strands of at least two points: a strand of one point is no curve, and the
// exporter leaves it out. The points of the strands kept move down over it, in place.
void keepDrawnStrands(const hair::HairData& hair, StrandSet& strands) {
    strands.firstPoint.reserve(std::size_t(hair.strandCount) + 1);
    strands.smooth.reserve(hair.strandCount);
    std::uint64_t from = 0, kept = 0;
    for (std::uint32_t s = 0; s < hair.strandCount; ++s) {
        const std::uint64_t count = hair.pointsOfStrand(s);
        if (count >= 2) {
            if (kept != from)
                std::copy(strands.points.begin() + from, strands.points.begin() + from + count,
                          strands.points.begin() + kept);
            kept += count;
            strands.firstPoint.push_back(static_cast<std::uint32_t>(kept));
            // The exporter writes catmull-rom curves through the points.
            strands.smooth.push_back(true);
        }
        from += count;
    }
    strands.points.resize(kept);
}

}  // namespace

StrandSet strandsOfHair(hair::HairData&& hair) {
    StrandSet strands;
    PointsOfHair points(strands);
    points.begin(hair);
    const auto take = [&](hair::HairArrays name, hair::HairArray<float>& array) {
        if (hair.has(name)) points.take(name, 0, array.data(), array.size());
        array = {};
    };
    take(hair::kPointsArray, hair.points);
    take(hair::kThicknessArray, hair.thickness);
    take(hair::kColorArray, hair.color);
    take(hair::kTransparencyArray, hair.transparency);
    keepDrawnStrands(hair, strands);
    return strands;
}

bool readHairStrands(const std::string& path, StrandSet& strands, std::string& error) {
    hair::HairData hair;
    StrandSet read;
    PointsOfHair points(read);
    if (!hair::readHairFile(path.c_str(), hair, error, &points)) return false;
    keepDrawnStrands(hair, read);
    strands = std::move(read);
    return true;
}

}  // namespace hairview
