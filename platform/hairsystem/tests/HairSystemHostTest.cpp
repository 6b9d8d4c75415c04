#include <gtest/gtest.h>

#include "platform/hairsystem/ByteBufferStream.h"
#include "platform/hairsystem/ParameterTable.h"
#include "platform/hairsystem/PrototypeMesh.h"
#include "platform/hairsystem/ShaperLibrary.h"

namespace {

using namespace hairsystem;

TEST(ByteBufferStreamTest, ReadsBackWhatWasWrittenAndReportsAShortRead) {
    ByteBufferStream out;
    EXPECT_FALSE(out.isReading());
    int32_t a = -7;
    char c = 'x';
    EXPECT_TRUE(out.transfer(&a, 4));
    EXPECT_TRUE(out.transfer(&c, 1));
    EXPECT_FALSE(out.transfer(&c, -1));
    ASSERT_EQ(out.bytes().size(), 5u);

    ByteBufferStream in(out.bytes());
    EXPECT_TRUE(in.isReading());
    int32_t b = 0;
    char d = 0;
    EXPECT_TRUE(in.transfer(&b, 4));
    EXPECT_TRUE(in.transfer(&d, 1));
    EXPECT_EQ(b, -7);
    EXPECT_EQ(d, 'x');
    int32_t beyond = 99;
    EXPECT_FALSE(in.transfer(&beyond, 4));
    EXPECT_EQ(beyond, 0);  // never left holding stale bytes
    EXPECT_EQ(in.position(), 5u);
}

TEST(PrototypeMeshTest, AttributesResolveByNameOnEveryCopy) {
    PrototypeMesh mesh;
    mesh.points = {{1, 2, 3}};
    const AttributeHandle points = mesh.findAttribute("P", 4);
    const AttributeHandle normals = mesh.findAttribute("N", 4);
    EXPECT_EQ(normals.index, -1);  // none given
    EXPECT_EQ(mesh.attributeData(normals), nullptr);

    PrototypeMesh copy = mesh;
    copy.normals = {{0, 0, 1}};
    copy.normalDetail = AttributeHandle::kPerFaceVertex;
    EXPECT_EQ(copy.attributeData(points)[2], 3.0f);
    EXPECT_EQ(copy.findAttribute("N", 4).detail, AttributeHandle::kPerFaceVertex);
    EXPECT_EQ(copy.attributeData(copy.findAttribute("N", 4))[2], 1.0f);
    EXPECT_EQ(PrototypeMesh().attributeData(points), nullptr);
}

TEST(ParameterTableTest, WritesIntsWhereTheDeclarerKeepsThem) {
    ParameterTable table;
    int32_t kept = 0;
    table.declareInt(&kept, "tolerance", 0, 10, 2, 20);
    EXPECT_TRUE(table.setInt("tolerance", 6));
    EXPECT_EQ(kept, 6);
    EXPECT_FALSE(table.setInt("other", 1));
    const AttributeHandle first = table.declareAttribute("polar", 3, 0, "0 0 1");
    const AttributeHandle second = table.declareAttribute("twist", 3, 0, "0 0 2");
    EXPECT_EQ(first.index, 0);
    EXPECT_EQ(second.index, 1);
    EXPECT_EQ(second.name, "twist");
}

TEST(ShaperLibraryTest, MissingLibraryIsAOneLineError) {
    std::string error;
    EXPECT_FALSE(ShaperLibrary::open(error, "NoSuchShaper.dll"));
    EXPECT_NE(error.find("NoSuchShaper.dll"), std::string::npos);
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
