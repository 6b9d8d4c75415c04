// What the point-cloud object hands the renderer library. The object is not reachable
// from outside its library, so this program holds the bridge source itself beside the
// recording renderer and asks the library-internal getIPointCloud.
#include <gtest/gtest.h>

#include <vector>

#include "IPointCloud.h"
#include "RecordingRenderer.h"

extern "C" IPointCloud* getIPointCloud();

namespace {

using recording::Call;

const void* p(const void* pointer) { return pointer; }

TEST(BridgePointCloud, OperationsReachTheirFunctionsInSlotOrderAndPassResultsBack) {
    IPointCloud* clouds = getIPointCloud();
    ASSERT_NE(clouds, nullptr);
    EXPECT_EQ(getIPointCloud(), clouds);
    recording::clear();

    const char file[] = "cloud.ptc", request[] = "npoints";
    const char* types[] = {"float"};
    const char* names[] = {"area"};
    float matrices[32] = {}, format[3] = {640, 480, 1}, point[3] = {}, normal[3] = {}, data[1] = {};
    float radius = 0.f;
    int nvars = 0;
    const char** typesOut = nullptr;
    const char** namesOut = nullptr;
    PtcPointCloud cloud = recording::cloudResult();

    EXPECT_EQ(clouds->CreatePointCloudFile(file, -70000, types, names, matrices, matrices + 16, format), cloud);
    EXPECT_EQ(clouds->WriteDataPoint(cloud, point, normal, 0.375f, data), recording::intResult());
    EXPECT_EQ(clouds->FinishPointCloudFile(cloud), recording::intResult());
    EXPECT_EQ(clouds->OpenPointCloudFile(file, &nvars, &typesOut, &namesOut), cloud);
    EXPECT_EQ(clouds->SafeOpenPointCloudFile(file), cloud);
    EXPECT_EQ(clouds->GetPointCloudInfo(cloud, request, &nvars), recording::intResult());
    EXPECT_EQ(clouds->ReadDataPoint(cloud, point, normal, &radius, data), recording::intResult());
    clouds->ClosePointCloudFile(cloud);

    const std::vector<Call> expected = {
        {"PtcCreatePointCloudFile", {p(file), -70000, p(types), p(names), p(matrices), p(matrices + 16), p(format)}},
        // The radius arrives as a float, fourth, between the normal and the data.
        {"PtcWriteDataPoint", {p(cloud), p(point), p(normal), 0.375f, p(data)}},
        {"PtcFinishPointCloudFile", {p(cloud)}},
        {"PtcOpenPointCloudFile", {p(file), p(&nvars), p(&typesOut), p(&namesOut)}},
        {"PtcSafeOpenPointCloudFile", {p(file)}},
        {"PtcGetPointCloudInfo", {p(cloud), p(request), p(&nvars)}},
        {"PtcReadDataPoint", {p(cloud), p(point), p(normal), p(&radius), p(data)}},
        {"PtcClosePointCloudFile", {p(cloud)}},
    };
    EXPECT_EQ(recording::calls(), expected);
}

}  // namespace
