#include "HairInput.h"

#include <algorithm>
#include <utility>

#include "HairFileReader.h"

namespace hairview {

namespace {

// Takes a HAIR file's colours and transparencies as the reader reads them, as the
// strands' colours and opacities at half precision: the floats are never all held.
class HalfColours : public hair::HairArrayConsumer {
  public:
    explicit HalfColours(StrandSet& strands) : strands_(strands) {}

    std::uint32_t arraysTaken() const override { return hair::kColorArray | hair::kTransparencyArray; }
    void begin(const hair::HairData& header) override {
        if (header.has(hair::kColorArray)) strands_.color.resize(std::size_t(header.pointCount) * 3);
        if (header.has(hair::kTransparencyArray)) strands_.opacity.resize(header.pointCount);
    }
    void take(hair::HairArrays array, std::uint64_t first, const float* values, std::size_t count) override {
        if (array == hair::kColorArray) std::copy(values, values + count, strands_.color.begin() + first);
        if (array == hair::kTransparencyArray)
            std::transform(values, values + count, strands_.opacity.begin() + first,
                           [](float transparency) { return Half(1.0f - transparency); });
    }

  private:
    StrandSet& strands_;
};

// `array` as the file holds it, or `count` copies of the header's default when it holds none.
template <typename T, typename Value>
void perPoint(bool inFile, PointArray<T>& array, std::size_t count, const Value* fallback, int components) {
    if (inFile) return;
    array.resize(count * components);
    for (std::size_t i = 0; i < array.size(); ++i) array[i] = fallback[i % components];
}

// The strands of `hair`, whose colours and opacities `strands` already holds where the
// file has them.
void keepDrawnStrands(hair::HairData& hair, StrandSet& strands) {
    strands.firstPoint.reserve(std::size_t(hair.strandCount) + 1);
    strands.smooth.reserve(hair.strandCount);
    // A strand of one point is no curve, and the exporter leaves it out: the points of
    // the strands kept move down over it, in place.
    std::uint64_t from = 0, kept = 0;
    auto moveDown = [&](auto& array, hair::HairArrays name, int components, std::uint64_t count) {
        if (hair.has(name) && kept != from)
            std::copy(array.begin() + components * from, array.begin() + components * (from + count),
                      array.begin() + components * kept);
    };
    for (std::uint32_t s = 0; s < hair.strandCount; ++s) {
        const std::uint64_t count = hair.pointsOfStrand(s);
        if (count >= 2) {
            moveDown(hair.points, hair::kPointsArray, 3, count);
            moveDown(hair.thickness, hair::kThicknessArray, 1, count);
            moveDown(strands.opacity, hair::kTransparencyArray, 1, count);
            moveDown(strands.color, hair::kColorArray, 3, count);
            kept += count;
            strands.firstPoint.push_back(static_cast<std::uint32_t>(kept));
            // The exporter writes catmull-rom curves through the points.
            strands.smooth.push_back(true);
        }
        from += count;
    }
    const float origin[3] = {0, 0, 0};
    strands.points = std::move(hair.points);
    perPoint(hair.has(hair::kPointsArray), strands.points, kept, origin, 3);
    strands.points.resize(3 * kept);
    strands.width = std::move(hair.thickness);
    perPoint(hair.has(hair::kThicknessArray), strands.width, kept, &hair.defaultThickness, 1);
    strands.width.resize(kept);
    const Half defaultColor[3] = {hair.defaultColor[0], hair.defaultColor[1], hair.defaultColor[2]};
    perPoint(hair.has(hair::kColorArray), strands.color, kept, defaultColor, 3);
    strands.color.resize(3 * kept);
    const Half defaultOpacity = 1.0f - hair.defaultTransparency;
    perPoint(hair.has(hair::kTransparencyArray), strands.opacity, kept, &defaultOpacity, 1);
    strands.opacity.resize(kept);
}

}  // namespace

StrandSet strandsOfHair(hair::HairData&& hair) {
    StrandSet strands;
    HalfColours colours(strands);
    colours.begin(hair);
    if (hair.has(hair::kColorArray)) colours.take(hair::kColorArray, 0, hair.color.data(), hair.color.size());
    if (hair.has(hair::kTransparencyArray))
        colours.take(hair::kTransparencyArray, 0, hair.transparency.data(), hair.transparency.size());
    hair.color = {};
    hair.transparency = {};
    keepDrawnStrands(hair, strands);
    return strands;
}

bool readHairStrands(const std::string& path, StrandSet& strands, std::string& error) {
    hair::HairData hair;
    StrandSet read;
    HalfColours colours(read);
    if (!hair::readHairFile(path.c_str(), hair, error, &colours)) return false;
    keepDrawnStrands(hair, read);
    strands = std::move(read);
    return true;
}

}  // namespace hairview
