// Feeds arbitrary bytes to the point-cloud reader through a stream over memory, the
// same reading a file on disk goes through, and reads every point and every answer
// the cloud gives.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "CloudReading.h"
#include "pointcloud.h"

namespace {

volatile std::size_t sink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A stream over no bytes cannot be made; an empty file is refused by its size alone.
    if (size == 0) return 0;
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (file == nullptr) return 0;
    PtcPointCloud cloud = ptc::openCloud("PtcOpenPointCloudFile", file, size, "fuzz");
    if (cloud == nullptr) return 0;
    int nvars = 0, datasize = 0, npoints = 0;
    const char** names = nullptr;
    const char** types = nullptr;
    float matrix[16], box[6], format[3];
    if (!PtcGetPointCloudInfo(cloud, "nvars", &nvars) || !PtcGetPointCloudInfo(cloud, "datasize", &datasize) ||
        !PtcGetPointCloudInfo(cloud, "npoints", &npoints) || !PtcGetPointCloudInfo(cloud, "varnames", &names) ||
        !PtcGetPointCloudInfo(cloud, "vartypes", &types) || !PtcGetPointCloudInfo(cloud, "world2eye", matrix) ||
        !PtcGetPointCloudInfo(cloud, "bbox", box) || !PtcGetPointCloudInfo(cloud, "format", format))
        __builtin_trap();
    std::size_t seen = 0;
    for (int i = 0; i < nvars; ++i) seen += std::strlen(names[i]) + std::strlen(types[i]);
    std::vector<float> values(static_cast<std::size_t>(datasize) + 1);
    float point[3], normal[3], radius;
    int read = 0;
    while (PtcReadDataPoint(cloud, point, normal, &radius, values.data())) {
        for (int axis = 0; axis < 3; ++axis)
            if (!(point[axis] >= box[2 * axis] && point[axis] <= box[2 * axis + 1])) __builtin_trap();
        ++read;
    }
    if (read > npoints) __builtin_trap();
    sink = seen;
    PtcClosePointCloudFile(cloud);
    return 0;
}
