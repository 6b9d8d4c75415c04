/*
 * Shapes one strand with a partly filled variable map and checks which entries the shaper writes,
 * resizes or leaves alone.
 */
#include <cstring>

#include "ShaperTestSupport.h"

namespace {

class PrimitiveVariablesTest : public ShaperTest {};

// A missing key throws from at() instead of adding an empty entry, which would upset a count of
// the map.
float floatIn(const PrimitiveVariableMap& variables, const char* key) {
    const std::vector<uint8_t>& bytes = variables.at(key);
    EXPECT_EQ(bytes.size(), 4u) << key;
    float value = 0;
    std::memcpy(&value, bytes.data(), 4);
    return value;
}

TEST_F(PrimitiveVariablesTest, SurfaceCoordinatesGoInUnderBothNames) {
    auto shape = unitShape(5);
    hairsystem::StrandValues values = neutralValues();
    values.setFloat("U", 0.6f);
    values.setFloat("V", 0.25f);
    PrimitiveVariableMap variables;
    variables["float SurfaceU"] = std::vector<uint8_t>(9, 0xAB);  // cut to one float
    variables["float v_surface"] = {1};                           // padded to one float
    variables["color Cs"] = {1, 2, 3};                            // not the shaper's: left alone
    hairsystem::PrototypeMesh strand;
    strand.points = {{0, 0.5f, 0}};
    shape->shapeStrand(values, strand, variables);

    // Three entries were there and two are added; the wrong-sized ones are replaced under their
    // own keys. "v_surface" runs the other way from V: 1 - 0.25 = 0.75.
    EXPECT_EQ(variables.size(), 5u);
    EXPECT_EQ(floatIn(variables, "float SurfaceU"), 0.6f);
    EXPECT_EQ(floatIn(variables, "float SurfaceV"), 0.25f);
    EXPECT_EQ(floatIn(variables, "float u_surface"), 0.6f);
    EXPECT_EQ(floatIn(variables, "float v_surface"), 0.75f);
    EXPECT_EQ(variables["color Cs"], (std::vector<uint8_t>{1, 2, 3}));
}

}  // namespace
