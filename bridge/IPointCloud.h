// IPointCloud: the renderer's point-cloud files behind an interface, in the style of
// IPrman and ISlo.
//
// A binary contract: slots never move, and new operations are only appended. Each
// operation has the arguments and the result of the renderer function whose name is the
// operation's with "Ptc" in front; the radius of a point stays a 32-bit float. No data
// and no virtual destructor: the object belongs to the library that holds it.
#pragma once

#include "pointcloud.h"

struct IPointCloud {
    virtual PtcPointCloud CreatePointCloudFile(const char* filename, int nvars, const char* const* types,
                                               const char* const* names, const float* world2eye, const float* world2ndc,
                                               const float* format) = 0;  // 0
    virtual int WriteDataPoint(PtcPointCloud cloud, const float* point, const float* normal, float radius,
                               const float* data) = 0;          // 1
    virtual int FinishPointCloudFile(PtcPointCloud cloud) = 0;  // 2
    virtual PtcPointCloud OpenPointCloudFile(const char* filename, int* nvars, const char*** types,
                                             const char*** names) = 0;                          // 3
    virtual PtcPointCloud SafeOpenPointCloudFile(const char* filename) = 0;                     // 4
    virtual int GetPointCloudInfo(PtcPointCloud cloud, const char* request, void* result) = 0;  // 5
    virtual int ReadDataPoint(PtcPointCloud cloud, float* point, float* normal, float* radius,
                              float* data) = 0;                 // 6
    virtual void ClosePointCloudFile(PtcPointCloud cloud) = 0;  // 7
};
