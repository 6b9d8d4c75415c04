// Point clouds: files of points, each with a position, a normal, a radius and the
// values of the variables declared when the file was created. A cloud is written
// once from start to finish, or opened and read from the first point to the last.
#pragma once

#include "ri.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A cloud being written or read; owned by the library until it is closed. */
typedef struct PtcCloud* PtcPointCloud;

/* Starts a new cloud file. types[i] is one of "float", "color", "point", "vector",
   "normal", "matrix" and names[i] the variable's name; world2eye and world2ndc are 16
   floats each, row-major; format is 3 floats: x resolution, y resolution, pixel aspect.
   Null when an argument is invalid or the file cannot be created. */
RI_API PtcPointCloud PtcCreatePointCloudFile(const char* filename, int nvars, const char* const* types,
                                             const char* const* names, const float* world2eye, const float* world2ndc,
                                             const float* format);
/* Appends a point: position (3 floats), normal (3 floats, null for none), radius, and
   the variables' values one after another (the "datasize" floats; null when there are
   no variables). Returns 1, or 0 when the point is refused or cannot be written. */
RI_API int PtcWriteDataPoint(PtcPointCloud cloud, const float* point, const float* normal, float radius,
                             const float* data);
/* Completes the file and releases the cloud. Returns 1 when the file is complete, 0
   otherwise (a file left incomplete is refused when opened). */
RI_API int PtcFinishPointCloudFile(PtcPointCloud cloud);

/* Opens a cloud for reading and reports its variables: *nvars, and arrays of nvars
   types and names that belong to the cloud until it is closed. Null when the file is
   missing, not a regular file (a FIFO is refused, never waited on), truncated or not a
   complete cloud file as the writer writes it (names without NUL bytes, a finite
   bounding box). */
RI_API PtcPointCloud PtcOpenPointCloudFile(const char* filename, int* nvars, const char*** types, const char*** names);
/* Opens a cloud for reading without reporting its variables. */
RI_API PtcPointCloud PtcSafeOpenPointCloudFile(const char* filename);
/* Answers a question about an open cloud into result, whose size the request sets:
   "npoints", "nvars", "datasize" (floats of data per point): one int;
   "bbox": 6 floats xmin xmax ymin ymax zmin zmax of the positions (zeros when empty);
   "world2eye", "world2ndc": 16 floats; "format": 3 floats;
   "vartypes", "varnames": one const char** to arrays owned by the cloud.
   Returns 1, or 0 for an unknown request or a cloud that is not open for reading. */
RI_API int PtcGetPointCloudInfo(PtcPointCloud cloud, const char* request, void* result);
/* Reads the next point into whichever outputs are not null (3, 3, 1 and "datasize"
   floats). Returns 1, or 0 after the last point or on a read failure; a point the
   writer would have refused (a position or radius not finite, a position outside the
   bounding box) is a read failure, and no point after it is read. */
RI_API int PtcReadDataPoint(PtcPointCloud cloud, float* point, float* normal, float* radius, float* data);
/* Releases a cloud. One still being written is abandoned, its file left incomplete. */
RI_API void PtcClosePointCloudFile(PtcPointCloud cloud);

#ifdef __cplusplus
}
#endif
