// The Ptc calls over the file layout of FORMAT.md. Handles are checked against the set
// of live clouds, so a stale or foreign handle is refused instead of followed. No
// exception leaves a call: memory running out is reported and the call fails.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "CloudFileLayout.h"
#include "CloudReading.h"
#include "GuardedCall.h"
#include "Report.h"
#include "os/FileReplacement.h"
#include "os/InputFile.h"
#include "pointcloud.h"

namespace {

// Lets a unique_ptr own a C stream; unique_ptr does not call its deleter for a null pointer.
struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// One struct serves both directions, and `mode`, set once at creation, tells which of the two
// streams is in use. The header is filled before the cloud becomes live; while writing, its count
// and box then grow with the points, and while reading it no longer changes.
struct PtcCloud {
    enum class Mode { Writing, Reading };
    Mode mode;
    std::string fileName;
    // A cloud being written takes its name only when finished; one abandoned or failed
    // leaves an earlier file of the name as it was.
    os::FileReplacement replacement;
    // Declared after the replacement and so destroyed before it: an abandoned cloud closes its
    // stream before the replacement is torn down.
    std::fstream file;                               // while writing
    std::unique_ptr<std::FILE, CloseFile> input;    // while reading
    ptc::CloudHeader header;
    // Sized once, when the cloud is created or opened, to 4 * floatsPerPoint bytes, so its size is
    // also the length of each read or write.
    std::vector<unsigned char> record;  // one point's bytes, reused for every point
    // Also serves to stop reading: a failure sets it to the point count, and later calls then see
    // the end of the cloud.
    std::uint64_t pointsRead = 0;
    // Never cleared once set. Further points are then refused, and finishing neither rewrites the
    // header nor commits the file.
    bool writeFailed = false;
    // What the reading calls hand out; they point into header.variables.
    std::vector<const char*> typeNames;
    std::vector<const char*> variableNames;
};

namespace {

void report(const char* call, const std::string& message) { ri::reportText(call, message); }

// Clouds may be written and read from several threads of a renderer at once.
class LiveClouds {
  public:
    // The cloud's own address is both its handle and its key, taken before the move empties the
    // pointer.
    PtcCloud* add(std::unique_ptr<PtcCloud> cloud) {
        std::lock_guard<std::mutex> lock(mutex_);
        PtcCloud* handle = cloud.get();
        clouds_[handle] = std::move(cloud);
        return handle;
    }

    // The cloud behind a handle when it is live and in the given mode.
    PtcCloud* find(PtcCloud* handle, PtcCloud::Mode mode) {
        // The handle is only compared as a key and not followed until found. The lock covers the
        // map alone, not the work done on the cloud afterwards, so calls on one cloud must not
        // overlap, nor may it be closed while another call uses it.
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = clouds_.find(handle);
        return found != clouds_.end() && found->second->mode == mode ? found->second.get() : nullptr;
    }

    // Passes ownership to the caller, so the cloud is destroyed, and its files closed, after the
    // lock is released. Works in either mode and gives null for a handle that is not live.
    std::unique_ptr<PtcCloud> remove(PtcCloud* handle) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = clouds_.find(handle);
        if (found == clouds_.end()) return nullptr;
        std::unique_ptr<PtcCloud> cloud = std::move(found->second);
        clouds_.erase(found);
        return cloud;
    }

  private:
    std::mutex mutex_;
    std::unordered_map<PtcCloud*, std::unique_ptr<PtcCloud>> clouds_;
};

LiveClouds& liveClouds() {
    // Built on first use; C++ makes that initialization happen once even when several threads
    // arrive together.
    static LiveClouds clouds;
    return clouds;
}

bool allFinite(const float* values, int count) {
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i])) return false;
    return true;
}

// Checks the declared variables and collects them in the header, adding up the data size on the
// way. After a failure the header is partly filled, so the caller must drop the cloud.
bool checkVariables(int nvars, const char* const* types, const char* const* names, ptc::CloudHeader& header) {
    // The sign is tested before the cast, which would turn a negative count into a large positive
    // one.
    if (nvars < 0 || static_cast<std::uint32_t>(nvars) > ptc::kMaxVariables) {
        report("PtcCreatePointCloudFile", "variable count " + std::to_string(nvars) + " is out of range");
        return false;
    }
    // With no variables, null arrays are accepted, as the loop below never touches them.
    if (nvars > 0 && (types == nullptr || names == nullptr)) {
        report("PtcCreatePointCloudFile", "variable types or names are missing");
        return false;
    }
    for (int i = 0; i < nvars; ++i) {
        if (types[i] == nullptr || names[i] == nullptr) {
            report("PtcCreatePointCloudFile", "variable " + std::to_string(i) + " has no type or name");
            return false;
        }
        // Copies both strings, so the caller's arrays need not outlive the call.
        ptc::CloudVariable variable{types[i], names[i]};
        const std::uint32_t size = ptc::floatsPerValue(variable.type);
        if (size == 0) {
            report("PtcCreatePointCloudFile",
                   "variable \"" + variable.name + "\" has unknown type \"" + variable.type + "\"");
            return false;
        }
        // These are the limits readText applies to a name; without them a cloud could be finished
        // that no reader accepts.
        if (variable.name.empty() || variable.name.size() > ptc::kMaxTextLength) {
            report("PtcCreatePointCloudFile", "variable " + std::to_string(i) + " has an empty or overlong name");
            return false;
        }
        // A float, a color and a matrix add up to 1 + 3 + 16 = 20.
        header.dataSize += size;
        header.variables.push_back(std::move(variable));
    }
    return true;
}

// Runs twice for a finished cloud: at creation, where it leaves the stream just past the header
// for the first point, and at the end, to put in the final count, box and complete flag. The
// variables must not change in between, or the second header would have another length and no
// longer fit in front of the points.
void writeHeader(PtcCloud& cloud) {
    const std::vector<unsigned char> bytes = ptc::encodeHeader(cloud.header);
    cloud.file.seekp(0);
    cloud.file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!cloud.file) cloud.writeFailed = true;
}

// Must run before the point is counted, because a count of 0 means the box still holds its initial
// zeros and the first point replaces them. For x values 2 and then 5 the range goes from 2..2 to
// 2..5; without that case the minimum would stay at 0.
void growBound(ptc::CloudHeader& header, const float* point) {
    auto& box = header.bbox;
    for (int axis = 0; axis < 3; ++axis) {
        if (header.pointCount == 0 || point[axis] < box[2 * axis]) box[2 * axis] = point[axis];
        if (header.pointCount == 0 || point[axis] > box[2 * axis + 1]) box[2 * axis + 1] = point[axis];
    }
}

// A cloud is read a point at a time, so its size needs no budget of its own: the
// header's counts (FORMAT.md) bound what is held.
PtcPointCloud openForReading(const char* call, const char* filename) {
    if (filename == nullptr) {
        report(call, "no file name given");
        return nullptr;
    }
    std::string why;
    const os::InputFile input = os::openInputFile(filename, UINT64_MAX, &why);
    if (input.file == nullptr) {
        report(call, std::string("cannot open \"") + filename + "\": " + why);
        return nullptr;
    }
    // The stream changes hands here and must not be closed by this function, whatever openCloud
    // returns.
    return ptc::openCloud(call, input.file, input.size, filename);
}

}  // namespace

namespace ptc {

PtcPointCloud openCloud(const char* call, std::FILE* file, std::uint64_t size, const std::string& name) {
    // Taken over before anything can throw, so the stream is closed even if the cloud itself
    // cannot be allocated.
    std::unique_ptr<std::FILE, CloseFile> owned(file);
    return ri::guardedCall(call, PtcPointCloud{nullptr}, [&]() -> PtcPointCloud {
        auto cloud = std::make_unique<PtcCloud>();
        cloud->mode = PtcCloud::Mode::Reading;
        cloud->fileName = name;
        // From here the cloud owns the stream, and an early return closes it by destroying the
        // cloud.
        cloud->input = std::move(owned);
        std::string error;
        if (!ptc::readHeader(cloud->input.get(), size, cloud->header, error)) {
            report(call, "\"" + cloud->fileName + "\": " + error);
            return nullptr;
        }
        // Runs only when the variable list is complete. Growing that vector could move its
        // strings, and pointers into short ones would then dangle.
        for (const ptc::CloudVariable& variable : cloud->header.variables) {
            cloud->typeNames.push_back(variable.type.c_str());
            cloud->variableNames.push_back(variable.name.c_str());
        }
        cloud->record.resize(4 * std::size_t{ptc::floatsPerPoint(cloud->header.dataSize)});
        // Comes last, so only a cloud whose header passed its checks is ever found by its handle.
        return liveClouds().add(std::move(cloud));
    });
}

}  // namespace ptc

extern "C" {

PtcPointCloud PtcCreatePointCloudFile(const char* filename, int nvars, const char* const* types,
                                      const char* const* names, const float* world2eye, const float* world2ndc,
                                      const float* format) {
    const char* call = "PtcCreatePointCloudFile";
    return ri::guardedCall(call, PtcPointCloud{nullptr}, [&]() -> PtcPointCloud {
        if (filename == nullptr || world2eye == nullptr || world2ndc == nullptr || format == nullptr) {
            report(call, "file name, matrices and format are all required");
            return nullptr;
        }
        auto cloud = std::make_unique<PtcCloud>();
        cloud->mode = PtcCloud::Mode::Writing;
        cloud->fileName = filename;
        // Done before any file is touched, so a bad variable list leaves nothing on disk to undo.
        if (!checkVariables(nvars, types, names, cloud->header)) return nullptr;
        std::memcpy(cloud->header.world2eye.data(), world2eye, sizeof(float) * 16);
        std::memcpy(cloud->header.world2ndc.data(), world2ndc, sizeof(float) * 16);
        std::memcpy(cloud->header.format.data(), format, sizeof(float) * 3);
        std::string why;
        // Must precede the open below, which asks the replacement for the path to write to.
        if (!cloud->replacement.begin(filename, &why)) {
            report(call, why);
            return nullptr;
        }
        cloud->file.open(cloud->replacement.writePath(), std::ios::out | std::ios::trunc | std::ios::binary);
        if (!cloud->file) {
            report(call, "cannot create \"" + cloud->fileName + "\"");
            return nullptr;
        }
        // This first header says incomplete with zero points. It holds the place for the final
        // one, and a file left at this stage is refused by readHeader.
        writeHeader(*cloud);
        if (cloud->writeFailed) {
            report(call, "cannot write \"" + cloud->fileName + "\"");
            return nullptr;
        }
        cloud->record.resize(4 * std::size_t{ptc::floatsPerPoint(cloud->header.dataSize)});
        return liveClouds().add(std::move(cloud));
    });
}

int PtcWriteDataPoint(PtcPointCloud handle, const float* point, const float* normal, float radius, const float* data) {
    const char* call = "PtcWriteDataPoint";
    return ri::guardedCall(call, 0, [&]() -> int {
        PtcCloud* cloud = liveClouds().find(handle, PtcCloud::Mode::Writing);
        if (cloud == nullptr) {
            report(call, "not a point cloud open for writing");
            return 0;
        }
        // Silent, because the write that failed was already reported.
        if (cloud->writeFailed) return 0;
        ptc::CloudHeader& header = cloud->header;
        // Null data is an error only when the cloud has variables; a null normal is replaced by
        // zeros further down.
        if (point == nullptr || (header.dataSize > 0 && data == nullptr)) {
            report(call, "point or data missing");
            return 0;
        }
        // A position or radius that is not a number would make the bounding box meaningless.
        if (!allFinite(point, 3) || !std::isfinite(radius)) {
            report(call, "position and radius must be finite numbers");
            return 0;
        }
        // The same limit readHeader applies, so a finished cloud is not refused for its count.
        if (header.pointCount >= ptc::kMaxPoints) {
            report(call, "\"" + cloud->fileName + "\" holds as many points as a cloud can");
            return 0;
        }
        const float noNormal[3] = {0.0f, 0.0f, 0.0f};
        // A record holds the position at byte 0, the normal at 12, the radius at 24 and the data
        // from 28. PtcReadDataPoint uses the same offsets.
        unsigned char* out = cloud->record.data();
        ptc::encodeFloats(point, 3, out);
        ptc::encodeFloats(normal != nullptr ? normal : noNormal, 3, out + 12);
        ptc::encodeFloats(&radius, 1, out + 24);
        if (header.dataSize > 0) ptc::encodeFloats(data, header.dataSize, out + 28);
        cloud->file.write(reinterpret_cast<const char*>(out), static_cast<std::streamsize>(cloud->record.size()));
        // The stream buffers its output, so a full disk may show up only at a later point or when
        // the file is closed.
        if (!cloud->file) {
            cloud->writeFailed = true;
            report(call, "cannot write \"" + cloud->fileName + "\"");
            return 0;
        }
        // Box and count change only after the write went through, so they describe just the points
        // accepted.
        growBound(header, point);
        ++header.pointCount;
        return 1;
    });
}

int PtcFinishPointCloudFile(PtcPointCloud handle) {
    const char* call = "PtcFinishPointCloudFile";
    return ri::guardedCall(call, 0, [&]() -> int {
        // Tested before the removal, so a cloud open for reading is refused here but stays live.
        if (liveClouds().find(handle, PtcCloud::Mode::Writing) == nullptr) {
            report(call, "not a point cloud open for writing");
            return 0;
        }
        // Ownership moves to this call: the handle is dead from here on, and the cloud is released
        // on return whether or not the file was completed.
        const std::unique_ptr<PtcCloud> cloud = liveClouds().remove(handle);
        if (!cloud->writeFailed) {
            // Set only now, so the header on disk says complete only when it also carries the
            // final count and box.
            cloud->header.complete = true;
            writeHeader(*cloud);
            cloud->file.close();
            // Closing flushes what is still buffered, so this catches errors no earlier write has
            // shown.
            if (cloud->file.fail()) cloud->writeFailed = true;
        }
        std::string why;
        // The file takes its final name only after a close without errors. After a failed write
        // the commit is skipped and the next test reports it.
        if (!cloud->writeFailed && !cloud->replacement.commit(&why)) {
            report(call, why);
            return 0;
        }
        if (cloud->writeFailed) {
            report(call, "\"" + cloud->fileName + "\" could not be completed");
            return 0;
        }
        return 1;
    });
}

PtcPointCloud PtcOpenPointCloudFile(const char* filename, int* nvars, const char*** types, const char*** names) {
    return ri::guardedCall("PtcOpenPointCloudFile", PtcPointCloud{nullptr}, [&]() -> PtcPointCloud {
        PtcPointCloud cloud = openForReading("PtcOpenPointCloudFile", filename);
        if (cloud == nullptr) return nullptr;
        // The header can be read without another lookup, as the cloud was registered a moment ago
        // and nobody else has the handle yet. With no variables the count is 0 and the arrays have
        // no elements to read.
        if (nvars != nullptr) *nvars = static_cast<int>(cloud->header.variables.size());
        if (types != nullptr) *types = cloud->typeNames.data();
        if (names != nullptr) *names = cloud->variableNames.data();
        return cloud;
    });
}

PtcPointCloud PtcSafeOpenPointCloudFile(const char* filename) {
    return ri::guardedCall("PtcSafeOpenPointCloudFile", PtcPointCloud{nullptr}, [&]() -> PtcPointCloud {
        return openForReading("PtcSafeOpenPointCloudFile", filename);
    });
}

int PtcGetPointCloudInfo(PtcPointCloud handle, const char* request, void* result) {
    const char* call = "PtcGetPointCloudInfo";
    return ri::guardedCall(call, 0, [&]() -> int {
        PtcCloud* cloud = liveClouds().find(handle, PtcCloud::Mode::Reading);
        if (cloud == nullptr || request == nullptr || result == nullptr) {
            report(call, "needs a point cloud open for reading, a request and a result");
            return 0;
        }
        const ptc::CloudHeader& header = cloud->header;
        const std::string asked = request;
        // The helpers copy bytes into the untyped result, so it needs room for the answer but no
        // particular alignment. They return 1 so that a request is answered in one statement.
        auto answerInt = [result](std::uint64_t value) {
            // The narrowing loses nothing: readHeader limits points to 2147483647 and variables to
            // 1024, hence the data size to 16384.
            const int asInt = static_cast<int>(value);
            std::memcpy(result, &asInt, sizeof asInt);
            return 1;
        };
        auto answerFloats = [result](const float* values, std::size_t count) {
            std::memcpy(result, values, count * sizeof(float));
            return 1;
        };
        auto answerList = [result](const char** list) {
            // Copies the address of the array, not its elements; the strings remain the cloud's
            // and end with it.
            std::memcpy(result, &list, sizeof list);
            return 1;
        };
        if (asked == "npoints") return answerInt(header.pointCount);
        if (asked == "nvars") return answerInt(header.variables.size());
        if (asked == "datasize") return answerInt(header.dataSize);
        if (asked == "bbox") return answerFloats(header.bbox.data(), header.bbox.size());
        if (asked == "world2eye") return answerFloats(header.world2eye.data(), header.world2eye.size());
        if (asked == "world2ndc") return answerFloats(header.world2ndc.data(), header.world2ndc.size());
        if (asked == "format") return answerFloats(header.format.data(), header.format.size());
        if (asked == "vartypes") return answerList(cloud->typeNames.data());
        if (asked == "varnames") return answerList(cloud->variableNames.data());
        report(call, "unknown request \"" + asked + "\"");
        return 0;
    });
}

int PtcReadDataPoint(PtcPointCloud handle, float* point, float* normal, float* radius, float* data) {
    const char* call = "PtcReadDataPoint";
    return ri::guardedCall(call, 0, [&]() -> int {
        PtcCloud* cloud = liveClouds().find(handle, PtcCloud::Mode::Reading);
        if (cloud == nullptr) {
            report(call, "not a point cloud open for reading");
            return 0;
        }
        // The normal end of a cloud gives 0 without a report. A call after a read failure also
        // ends up here.
        if (cloud->pointsRead >= cloud->header.pointCount) return 0;
        unsigned char* in = cloud->record.data();
        if (std::fread(in, 1, cloud->record.size(), cloud->input.get()) != cloud->record.size()) {
            report(call, "cannot read \"" + cloud->fileName + "\"");
            // A short read may leave the stream in the middle of a record, so nothing after it can
            // be trusted to line up.
            cloud->pointsRead = cloud->header.pointCount;
            return 0;
        }
        // Decoded into locals and checked first, so a refused point leaves the caller's outputs
        // untouched.
        float position[3], size;
        ptc::decodeFloats(in, 3, position);
        ptc::decodeFloats(in + 24, 1, &size);
        if (!ptc::isWrittenPoint(cloud->header, position, size)) {
            report(call, "\"" + cloud->fileName + "\": point " + std::to_string(cloud->pointsRead) +
                             " is not finite or lies outside the bounding box");
            // The points after a damaged one are not handed out either.
            cloud->pointsRead = cloud->header.pointCount;
            return 0;
        }
        // Counted only once accepted, which is why the message above numbers points from 0.
        ++cloud->pointsRead;
        if (point != nullptr) std::memcpy(point, position, sizeof position);
        if (normal != nullptr) ptc::decodeFloats(in + 12, 3, normal);
        if (radius != nullptr) *radius = size;
        // Without variables the count is 0 and nothing is stored.
        if (data != nullptr) ptc::decodeFloats(in + 28, cloud->header.dataSize, data);
        return 1;
    });
}

void PtcClosePointCloudFile(PtcPointCloud handle) {
    ri::guardedCall("PtcClosePointCloudFile", 0, [&] {
        // The returned owner is a temporary that dies with this condition, closing the cloud's
        // stream. A cloud still being written is never committed on this path.
        if (liveClouds().remove(handle) == nullptr) report("PtcClosePointCloudFile", "not a live point cloud");
        return 0;
    });
}

}  // extern "C"
