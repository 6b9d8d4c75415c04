// The shader-info object of a bridge build, and what each of its operations hands the
// renderer library. Part of the recording test program of each bridge build.
#include <functional>
#include <vector>

#include "LoadedBridge.h"
#include "RecordingRenderer.h"
#if RI_BRIDGE_HAS_SHADER_INFO
#include "ISlo.h"
#endif

using recording::Call;

namespace {

class ShaderInfo : public LoadedBridge {
  protected:
    void SetUp() override {
        LoadedBridge::SetUp();
        recording::clear();
    }
};

// The point-cloud object is never reachable from outside, whichever build this is.
TEST_F(ShaderInfo, PointCloudObjectIsNotExported) { EXPECT_EQ(os::findSymbol(library, "getIPointCloud"), nullptr); }

#if RI_BRIDGE_HAS_SHADER_INFO

const void* p(const void* pointer) { return pointer; }

TEST_F(ShaderInfo, OperationsReachTheirFunctionsInSlotOrderAndPassResultsBack) {
    auto getISlo = reinterpret_cast<ISlo* (*)()>(os::findSymbol(library, "getISlo"));
    ASSERT_NE(getISlo, nullptr) << os::lastLibraryError();
    ISlo* slo = getISlo();
    ASSERT_NE(slo, nullptr);
    EXPECT_EQ(getISlo(), slo);

    const char path[] = "shaders:more", shader[] = "plastic", arg[] = "Kd";
    SloArg array{};
    // Integers that would not survive a narrowing or a mix-up with a neighbour.
    EXPECT_EQ(slo->SetPath(path), recording::intResult());
    EXPECT_EQ(slo->GetPath(), recording::textResult());
    EXPECT_EQ(slo->SetShader(shader), recording::intResult());
    EXPECT_EQ(slo->GetName(), recording::textResult());
    EXPECT_EQ(slo->GetType(), recording::intResult());
    EXPECT_EQ(slo->GetNArgs(), recording::intResult());
    EXPECT_EQ(slo->GetArgByName(arg), recording::argResult());
    EXPECT_EQ(slo->GetArgById(-70000), recording::argResult());
    EXPECT_EQ(slo->GetArrayArgElement(&array, 65537), recording::argResult());
    slo->EndShader();
    EXPECT_EQ(slo->TypetoStr(7), recording::textResult());
    EXPECT_EQ(slo->StortoStr(-2), recording::textResult());
    EXPECT_EQ(slo->DetailtoStr(2147483647), recording::textResult());

    const std::vector<Call> expected = {
        {"Slo_SetPath", {p(path)}},
        {"Slo_GetPath", {}},
        {"Slo_SetShader", {p(shader)}},
        {"Slo_GetName", {}},
        {"Slo_GetType", {}},
        {"Slo_GetNArgs", {}},
        {"Slo_GetArgByName", {p(arg)}},
        {"Slo_GetArgById", {-70000}},
        {"Slo_GetArrayArgElement", {p(&array), 65537}},
        {"Slo_EndShader", {}},
        {"Slo_TypetoStr", {7}},
        {"Slo_StortoStr", {-2}},
        {"Slo_DetailtoStr", {2147483647}},
    };
    EXPECT_EQ(recording::calls(), expected);
}

#else

TEST_F(ShaderInfo, BuildHasNoShaderInfo) { EXPECT_EQ(os::findSymbol(library, "getISlo"), nullptr); }

#endif

}  // namespace
