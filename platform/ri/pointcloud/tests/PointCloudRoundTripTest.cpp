// Clouds written through the Ptc calls read back point for point, with their variables,
// matrices, format and bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CloudFiles.h"
#include "pointcloud.h"

namespace {

// Copies into a vector so that EXPECT_EQ compares the elements; two arrays passed directly would
// be compared by address. The equality is exact, with no tolerance.
std::vector<float> floats(const float* values, int count) { return std::vector<float>(values, values + count); }

TEST(PointCloud, ReadsBackWhatWasWritten) {
    CloudFiles files;
    const std::string path = files.path("cloud.ptc");
    const std::vector<SamplePoint> points = samplePoints(50);
    writeSampleCloud(path, points);

    int nvars = -1;
    const char** types = nullptr;
    const char** names = nullptr;
    // This form of open hands out the variable list along with the cloud. The arrays are read here
    // only while the cloud is open.
    PtcPointCloud cloud = PtcOpenPointCloudFile(path.c_str(), &nvars, &types, &names);
    ASSERT_NE(cloud, nullptr);
    // Fatal, because the loop uses nvars to index the sample arrays, which hold no more than that
    // many entries.
    ASSERT_EQ(nvars, kSampleVariableCount);
    for (int i = 0; i < nvars; ++i) {
        EXPECT_STREQ(types[i], kSampleTypes[i]);
        EXPECT_STREQ(names[i], kSampleNames[i]);
    }

    // The one variable serves three requests in turn; each request is asserted first, so a stale
    // value cannot pass for an answer.
    int count = 0;
    ASSERT_EQ(PtcGetPointCloudInfo(cloud, "npoints", &count), 1);
    EXPECT_EQ(count, 50);
    ASSERT_EQ(PtcGetPointCloudInfo(cloud, "datasize", &count), 1);
    EXPECT_EQ(count, kSampleDataSize);
    ASSERT_EQ(PtcGetPointCloudInfo(cloud, "nvars", &count), 1);
    EXPECT_EQ(count, 3);
    float matrix[16];
    ASSERT_EQ(PtcGetPointCloudInfo(cloud, "world2eye", matrix), 1);
    EXPECT_EQ(floats(matrix, 16), floats(kWorldToEye, 16));
    ASSERT_EQ(PtcGetPointCloudInfo(cloud, "world2ndc", matrix), 1);
    EXPECT_EQ(floats(matrix, 16), floats(kWorldToNdc, 16));
    float format[3];
    ASSERT_EQ(PtcGetPointCloudInfo(cloud, "format", format), 1);
    EXPECT_EQ(floats(format, 3), floats(kFormat, 3));

    // The bounds, computed independently from the points written.
    std::vector<float> expectedBox(6);
    // The box holds a low and a high for each axis in turn, not two corners: axis 1 fills entries
    // 2 and 3. The comparison looks at one coordinate only, so the two bounds of an axis may come
    // from different points.
    for (int axis = 0; axis < 3; ++axis) {
        const auto [low, high] = std::minmax_element(
            points.begin(), points.end(), [axis](auto& a, auto& b) { return a.position[axis] < b.position[axis]; });
        expectedBox[2 * axis] = low->position[axis];
        expectedBox[2 * axis + 1] = high->position[axis];
    }
    float box[6];
    ASSERT_EQ(PtcGetPointCloudInfo(cloud, "bbox", box), 1);
    EXPECT_EQ(floats(box, 6), expectedBox);

    // Points come back in the order they were written, and each read moves on by one, so the loop
    // needs no index.
    for (const SamplePoint& expected : points) {
        SamplePoint got{};
        ASSERT_EQ(PtcReadDataPoint(cloud, got.position, got.normal, &got.radius, got.data), 1);
        EXPECT_EQ(floats(got.position, 3), floats(expected.position, 3));
        EXPECT_EQ(floats(got.normal, 3), floats(expected.normal, 3));
        EXPECT_EQ(got.radius, expected.radius);
        EXPECT_EQ(floats(got.data, kSampleDataSize), floats(expected.data, kSampleDataSize));
    }
    // The loop has used up all 50 points, so this read is the 51st and reports the end by
    // returning 0.
    float position[3];
    EXPECT_EQ(PtcReadDataPoint(cloud, position, nullptr, nullptr, nullptr), 0) << "past the last point";
    PtcClosePointCloudFile(cloud);
}

// This form of open takes no output arguments; the variable list is fetched afterwards through
// info requests, which store a pointer to the array rather than copying the strings into a buffer.
TEST(PointCloud, SafeOpenReportsVariablesOnlyWhenAsked) {
    CloudFiles files;
    const std::string path = files.path("cloud.ptc");
    writeSampleCloud(path, samplePoints(3));
    PtcPointCloud cloud = PtcSafeOpenPointCloudFile(path.c_str());
    ASSERT_NE(cloud, nullptr);
    const char** names = nullptr;
    const char** types = nullptr;
    ASSERT_EQ(PtcGetPointCloudInfo(cloud, "varnames", &names), 1);
    ASSERT_EQ(PtcGetPointCloudInfo(cloud, "vartypes", &types), 1);
    EXPECT_STREQ(names[2], "frame");
    EXPECT_STREQ(types[1], "color");
    // An unknown request and a null one both answer 0, and the cloud stays usable for the reads
    // that follow.
    int unused = 0;
    EXPECT_EQ(PtcGetPointCloudInfo(cloud, "nonsense", &unused), 0);
    EXPECT_EQ(PtcGetPointCloudInfo(cloud, nullptr, &unused), 0);

    // Outputs left null are skipped, and the next read still moves on one point.
    float radius = 0;
    // This read takes point 0 and drops it, so the radius from the next read must be that of point
    // 1. Comparing with a new call of samplePoints relies on it giving the same points each time.
    EXPECT_EQ(PtcReadDataPoint(cloud, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(PtcReadDataPoint(cloud, nullptr, nullptr, &radius, nullptr), 1);
    EXPECT_EQ(radius, samplePoints(3)[1].radius);
    PtcClosePointCloudFile(cloud);
}

// With a variable count of 0 the type and name arrays may be null, both when creating and when
// opening.
TEST(PointCloud, AnEmptyCloudWithoutVariablesIsValid) {
    CloudFiles files;
    const std::string path = files.path("empty.ptc");
    PtcPointCloud writer =
        PtcCreatePointCloudFile(path.c_str(), 0, nullptr, nullptr, kWorldToEye, kWorldToNdc, kFormat);
    ASSERT_NE(writer, nullptr);
    ASSERT_EQ(PtcFinishPointCloudFile(writer), 1);
    int nvars = -1;
    PtcPointCloud cloud = PtcOpenPointCloudFile(path.c_str(), &nvars, nullptr, nullptr);
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(nvars, 0);
    // Filled with nines so that the zeros expected below must have been written by the call; an
    // empty cloud reports a box of zeros.
    float box[6] = {9, 9, 9, 9, 9, 9};
    ASSERT_EQ(PtcGetPointCloudInfo(cloud, "bbox", box), 1);
    EXPECT_EQ(floats(box, 6), std::vector<float>(6, 0.0f));
    float position[3];
    EXPECT_EQ(PtcReadDataPoint(cloud, position, nullptr, nullptr, nullptr), 0);
    PtcClosePointCloudFile(cloud);
}

// Goes through bad counts, types, names, matrices, format and paths. Each call must return null,
// and afterwards the folder is checked for leftovers.
TEST(PointCloud, RefusesBadCreations) {
    CloudFiles files;
    const std::string path = files.path("bad.ptc");
    const char* unknownType[] = {"float", "texture"};
    const char* twoNames[] = {"a", "b"};
    const char* missingName[] = {"a", nullptr};
    const char* emptyName[] = {"a", ""};
    // 300 characters, used below as a variable name that is too long to be accepted.
    const std::string longText(300, 'n');
    const char* longName[] = {"a", longText.c_str()};
    EXPECT_EQ(PtcCreatePointCloudFile(path.c_str(), -1, nullptr, nullptr, kWorldToEye, kWorldToNdc, kFormat), nullptr);
    // The sample arrays hold only three entries, so a count of 100000 has to be refused before the
    // arrays are walked that far.
    EXPECT_EQ(
        PtcCreatePointCloudFile(path.c_str(), 100000, kSampleTypes, kSampleNames, kWorldToEye, kWorldToNdc, kFormat),
        nullptr);
    EXPECT_EQ(PtcCreatePointCloudFile(path.c_str(), 2, unknownType, twoNames, kWorldToEye, kWorldToNdc, kFormat),
              nullptr);
    EXPECT_EQ(PtcCreatePointCloudFile(path.c_str(), 2, twoNames, missingName, kWorldToEye, kWorldToNdc, kFormat),
              nullptr);
    EXPECT_EQ(PtcCreatePointCloudFile(path.c_str(), 2, kSampleTypes, emptyName, kWorldToEye, kWorldToNdc, kFormat),
              nullptr);
    EXPECT_EQ(PtcCreatePointCloudFile(path.c_str(), 2, kSampleTypes, longName, kWorldToEye, kWorldToNdc, kFormat),
              nullptr);
    // One variable is declared but there is no type array; null is accepted only where the count
    // is 0, as in the empty cloud above.
    EXPECT_EQ(PtcCreatePointCloudFile(path.c_str(), 1, nullptr, kSampleNames, kWorldToEye, kWorldToNdc, kFormat),
              nullptr);
    EXPECT_EQ(PtcCreatePointCloudFile(path.c_str(), 0, nullptr, nullptr, nullptr, kWorldToNdc, kFormat), nullptr);
    EXPECT_EQ(PtcCreatePointCloudFile(path.c_str(), 0, nullptr, nullptr, kWorldToEye, kWorldToNdc, nullptr), nullptr);
    EXPECT_EQ(PtcCreatePointCloudFile(nullptr, 0, nullptr, nullptr, kWorldToEye, kWorldToNdc, kFormat), nullptr);
    // The parent folders do not exist and are not made on the way, so the creation fails.
    EXPECT_EQ(PtcCreatePointCloudFile(files.path("no/such/folder.ptc").c_str(), 0, nullptr, nullptr, kWorldToEye,
                                      kWorldToNdc, kFormat),
              nullptr);
    // The refused calls above that could have left a file share this path, so one look covers them
    // together.
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is created for a refused cloud";
}

// A refused point must not end the writing or count towards the cloud. Five bad points go in
// before one good one, and the finished file has to hold exactly that one.
TEST(PointCloud, RefusesPointsThatWouldSpoilTheCloud) {
    CloudFiles files;
    const std::string path = files.path("cloud.ptc");
    PtcPointCloud cloud = PtcCreatePointCloudFile(path.c_str(), kSampleVariableCount, kSampleTypes, kSampleNames,
                                                  kWorldToEye, kWorldToNdc, kFormat);
    ASSERT_NE(cloud, nullptr);
    const SamplePoint good = samplePoints(1)[0];
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Only one coordinate is bad in each array, so a check of the first component alone would miss
    // the NaN in y.
    const float badPosition[3] = {0, nan, 0};
    const float farPosition[3] = {inf, 0, 0};
    EXPECT_EQ(PtcWriteDataPoint(cloud, badPosition, good.normal, good.radius, good.data), 0);
    EXPECT_EQ(PtcWriteDataPoint(cloud, farPosition, good.normal, good.radius, good.data), 0);
    EXPECT_EQ(PtcWriteDataPoint(cloud, good.position, good.normal, nan, good.data), 0);
    // The variables declare 20 floats for each point, so null data cannot be taken as absent.
    EXPECT_EQ(PtcWriteDataPoint(cloud, good.position, good.normal, good.radius, nullptr), 0) << "data is declared";
    EXPECT_EQ(PtcWriteDataPoint(cloud, nullptr, good.normal, good.radius, good.data), 0);
    EXPECT_EQ(PtcWriteDataPoint(cloud, good.position, nullptr, good.radius, good.data), 1) << "no normal is zeros";
    // Finishing still succeeds after the refusals: a rejected point does not put the writer into a
    // failed state.
    ASSERT_EQ(PtcFinishPointCloudFile(cloud), 1);

    PtcPointCloud reader = PtcSafeOpenPointCloudFile(path.c_str());
    ASSERT_NE(reader, nullptr);
    int count = 0;
    ASSERT_EQ(PtcGetPointCloudInfo(reader, "npoints", &count), 1);
    EXPECT_EQ(count, 1) << "refused points leave no trace";
    // Nines again, so that the zeros must come from the file, where the missing normal was stored
    // as zeros.
    float normal[3] = {9, 9, 9};
    ASSERT_EQ(PtcReadDataPoint(reader, nullptr, normal, nullptr, nullptr), 1);
    EXPECT_EQ(floats(normal, 3), std::vector<float>(3, 0.0f));
    PtcClosePointCloudFile(reader);
}

// Handles are checked for kind and for life: a reader is not a writer, a closed or finished handle
// is dead, and a pointer that was never a handle is refused. Each misuse returns 0 instead of
// touching a cloud.
TEST(PointCloud, RefusesHandlesInTheWrongStateOrNoLongerLive) {
    CloudFiles files;
    const std::string path = files.path("cloud.ptc");
    writeSampleCloud(path, samplePoints(2));
    const SamplePoint p = samplePoints(1)[0];

    PtcPointCloud reader = PtcSafeOpenPointCloudFile(path.c_str());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(PtcWriteDataPoint(reader, p.position, p.normal, p.radius, p.data), 0);
    // Finishing ends a writer, but on a reader it must be refused without closing it; the next
    // read proves that the handle is still live.
    EXPECT_EQ(PtcFinishPointCloudFile(reader), 0);
    EXPECT_EQ(PtcReadDataPoint(reader, nullptr, nullptr, nullptr, nullptr), 1) << "still open after the refusals";
    PtcClosePointCloudFile(reader);
    // The variable keeps its old value after the close, so the library has to recognise by itself
    // that the handle has ended.
    EXPECT_EQ(PtcReadDataPoint(reader, nullptr, nullptr, nullptr, nullptr), 0);
    int count = 0;
    EXPECT_EQ(PtcGetPointCloudInfo(reader, "npoints", &count), 0);
    PtcClosePointCloudFile(reader);  // a second close is refused, not a double free

    PtcPointCloud writer =
        PtcCreatePointCloudFile(files.path("w.ptc").c_str(), 0, nullptr, nullptr, kWorldToEye, kWorldToNdc, kFormat);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(PtcReadDataPoint(writer, nullptr, nullptr, nullptr, nullptr), 0);
    // Info requests belong to readers: a cloud still being written does not report its point
    // count.
    EXPECT_EQ(PtcGetPointCloudInfo(writer, "npoints", &count), 0);
    ASSERT_EQ(PtcFinishPointCloudFile(writer), 1);
    EXPECT_EQ(PtcFinishPointCloudFile(writer), 0);
    // This cloud declares no variables, so null data is in order here; the refusal is due to the
    // handle, which the finish has ended.
    EXPECT_EQ(PtcWriteDataPoint(writer, p.position, p.normal, p.radius, nullptr), 0);

    // The address of a plain int stands for a pointer that no open or create call returned.
    int notACloud = 0;
    EXPECT_EQ(PtcReadDataPoint(reinterpret_cast<PtcPointCloud>(&notACloud), nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(PtcReadDataPoint(nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST(PointCloud, AnAbandonedCloudIsNeverTakenForAFinishedOne) {
    CloudFiles files;
    const std::string path = files.path("abandoned.ptc");
    PtcPointCloud writer = PtcCreatePointCloudFile(path.c_str(), kSampleVariableCount, kSampleTypes, kSampleNames,
                                                   kWorldToEye, kWorldToNdc, kFormat);
    ASSERT_NE(writer, nullptr);
    const SamplePoint p = samplePoints(1)[0];
    ASSERT_EQ(PtcWriteDataPoint(writer, p.position, p.normal, p.radius, p.data), 1);
    // Closes the writer without finishing it. The handle is released, but the file is left
    // unfinished, and the open below must refuse it although a whole point was written.
    PtcClosePointCloudFile(writer);
    EXPECT_EQ(PtcSafeOpenPointCloudFile(path.c_str()), nullptr);
}

}  // namespace
