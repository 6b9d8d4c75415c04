/*
 * Checks that the exported functions pass on Maya's own objects and lookup result unchanged. The
 * accessors are compared by address, so returning a copy would fail. The path lookup runs against
 * a probe that can force its status and counts its calls. The last test finds the exports by
 * symbol name in the loaded library.
 */
#include <gtest/gtest.h>

#include "PathLookupProbe.h"
#include "ZoDelayMaya.h"
#include "os/Platform.h"

namespace {

TEST(ZoDelayMaya, HandsOutMayasOwnObjects) {
    EXPECT_EQ(&MDGContext_fsNormal(), &MDGContext::fsNormal);
    EXPECT_EQ(&MDGContext_fsNormal(), &MDGContext_fsNormal());
    EXPECT_TRUE(MDGContext_fsNormal().isNormal());
    EXPECT_EQ(&MObject_kNullObject(), &MObject::kNullObj);
    EXPECT_EQ(&MObject_kNullObject(), &MObject_kNullObject());
    EXPECT_TRUE(MObject_kNullObject().isNull());
}

// Reset on both sides, so that a forced status cannot reach another test and counts start at zero.
class PathLookup : public ::testing::Test {
  protected:
    void SetUp() override { path_lookup_probe::reset(); }
    void TearDown() override { path_lookup_probe::reset(); }
};

TEST_F(PathLookup, TrueExactlyWhenTheStatusConvertsToTrue) {
    const MStatus::MStatusCode codes[] = {MStatus::kSuccess, MStatus::kFailure, MStatus::kInvalidParameter,
                                          MStatus::kNotFound};
    // Runs on across the codes, as nothing resets the probe between them: 1 after kSuccess, 4
    // after kNotFound.
    int expectedCalls = 0;
    for (MStatus::MStatusCode code : codes) {
        SCOPED_TRACE(code);
        path_lookup_probe::forceStatus(code);
        MObject node(42);
        MDagPath path;
        EXPECT_EQ(MDagPath_to(node, path), static_cast<bool>(MStatus(code)));
        EXPECT_EQ(path_lookup_probe::callCount(), ++expectedCalls) << "one lookup per call";
        EXPECT_EQ(path.isValid(), code == MStatus::kSuccess);
    }
}

TEST_F(PathLookup, TheLookupFillsThePath) {
    MObject node(7);
    MDagPath path;
    ASSERT_TRUE(MDagPath_to(node, path));
    EXPECT_EQ(path.node(), node);
    MObject null;
    // A failed lookup counts too, hence two calls below.
    EXPECT_FALSE(MDagPath_to(null, path));
    EXPECT_EQ(path_lookup_probe::callCount(), 2);
}

// The exports carry the decoration the Itanium C++ ABI gives these signatures, which is
// what a caller linking them by their C++ declarations looks for.
TEST(ZoDelayMaya, ExportsTheDecoratedNames) {
    os::LibraryHandle library = os::openLibrary("ZoDelayMaya.dll");
    ASSERT_NE(library, nullptr) << os::lastLibraryError();
    EXPECT_EQ(os::findSymbol(library, "_Z19MDGContext_fsNormalv"), reinterpret_cast<void*>(&MDGContext_fsNormal));
    EXPECT_EQ(os::findSymbol(library, "_Z19MObject_kNullObjectv"), reinterpret_cast<void*>(&MObject_kNullObject));
    // 11 is the length of MDagPath_to; R7MObject is a reference to a seven-letter type name. The
    // return type is not encoded.
    EXPECT_EQ(os::findSymbol(library, "_Z11MDagPath_toR7MObjectR8MDagPath"), reinterpret_cast<void*>(&MDagPath_to));
    EXPECT_EQ(os::findSymbol(library, "MDagPath_to"), nullptr) << "not a plain C name";
    os::closeLibrary(library);
}

}  // namespace
