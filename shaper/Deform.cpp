#include "shaper/StrandBend.h"
#include "shaper/StrandChain.h"
#include "shaper/ZoHairDeformer.h"

void ZoHairDeformer::deform(zo::IShape* shapeIn, ParameterValues* values, PrototypeGeometry* geometry) {
    const Shape& shape = *static_cast<const Shape*>(shapeIn);
    StrandShaping shaping{};
    values->getFloat(shape.polar, &shaping.polar);
    values->getFloat(shape.inclination, &shaping.inclination);
    values->getFloat(shape.baseCurl, &shaping.baseCurl);
    values->getFloat(shape.tipCurl, &shaping.tipCurl);
    values->getFloat(shape.twist, &shaping.twist);
    values->getFloat(shape.baseWidth, &shaping.baseWidth);
    values->getFloat(shape.tipWidth, &shaping.tipWidth);

    std::vector<Matrix4f> frames;
    std::vector<float> positions;
    values->getMatrices(shape.transforms, &frames);
    values->getFloats(shape.parameters, &positions);

    // Frames from the host take the place of the generated chain, and so does its count.
    if (frames.empty()) {
        generateStrandChain(shaping, shape.length, generatedFrameCount(shape.tolerance), frames, positions);
    } else if (!isUsableHostChain(frames, positions)) {
        return;  // nothing sound to bend along: the strand keeps the prototype's form
    }
    bendAlongChain(shape, frames, positions, *geometry);
}
