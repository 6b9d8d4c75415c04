// The example hair shader, read by the renderer library's shader-source reader as a
// renderer's tools would list it: a surface shader, its parameters, their defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "slo.h"

namespace {

class HairShader : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(Slo_SetPath(SOURCE_DIR "/examples/render"), 0);
        ASSERT_EQ(Slo_SetShader("kajiyaHair"), 0);
    }
    void TearDown() override { Slo_EndShader(); }
};

TEST_F(HairShader, IsASurfaceShaderOfThatName) {
    EXPECT_STREQ(Slo_GetName(), "kajiyaHair");
    EXPECT_EQ(Slo_GetType(), SLO_TYPE_SURFACE);
}

// The frame sets these by name and type; a TD tunes them from these defaults.
TEST_F(HairShader, DeclaresItsParametersWithTheirDefaults) {
    struct Expected {
        const char* name;
        int type;
        std::vector<float> defaults;
        const char* space;
    };
    const Expected expected[] = {
        {"Ka", SLO_TYPE_FLOAT, {0.1f}, ""},
        {"Kd", SLO_TYPE_FLOAT, {0.6f}, ""},
        {"Ks", SLO_TYPE_FLOAT, {0.35f}, ""},
        {"roughness", SLO_TYPE_FLOAT, {0.08f}, ""},
        {"specularcolor", SLO_TYPE_COLOR, {1, 0.95f, 0.85f}, "rgb"},
        {"rootcolor", SLO_TYPE_COLOR, {0.45f, 0.4f, 0.35f}, "rgb"},
        {"tipcolor", SLO_TYPE_COLOR, {1, 1, 1}, "rgb"},
    };
    ASSERT_EQ(Slo_GetNArgs(), int(std::size(expected)));
    for (int id = 1; id <= Slo_GetNArgs(); ++id) {
        const Expected& e = expected[id - 1];
        const SloArg* arg = Slo_GetArgById(id);
        ASSERT_NE(arg, nullptr) << id;
        EXPECT_STREQ(arg->name, e.name);
        EXPECT_EQ(arg->type, e.type) << e.name;
        EXPECT_EQ(arg->storage, SLO_STOR_PARAMETER) << e.name;
        EXPECT_EQ(arg->isArray, 0) << e.name;
        ASSERT_EQ(arg->defaultIsValid, 1) << e.name;
        EXPECT_STREQ(arg->space, e.space) << e.name;
        ASSERT_EQ(arg->componentCount, int(e.defaults.size())) << e.name;
        EXPECT_EQ(std::vector<float>(arg->floatDefaults, arg->floatDefaults + arg->componentCount), e.defaults)
            << e.name;
        EXPECT_EQ(Slo_GetArgByName(e.name), arg) << e.name;
    }
}

}  // namespace
