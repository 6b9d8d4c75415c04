// Opening a cloud for reading from a stream already open: the step the opening calls
// take once they hold the file, for readers that have the bytes elsewhere (a stream
// over memory, say).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "pointcloud.h"

namespace ptc {

// Reads and checks the header of `file`, `size` bytes long, and returns a cloud open for
// reading its points, or null after one line to the error handler naming `call` and
// `name`. Takes `file` over: it is closed with the cloud, or at once on failure. Never
// throws: memory running out is a failure like any other.
PtcPointCloud openCloud(const char* call, std::FILE* file, std::uint64_t size, const std::string& name);

}  // namespace ptc
