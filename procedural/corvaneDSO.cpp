// corvaneDSO: the render-time hair procedural. The renderer hands ConvertParameters
// the procedural's parameter string (an optional "#RFM#" marker, then a hair file),
// calls Subdivide when it wants the hair, and Free when it is done with it.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

#include "HairRender.h"
#include "IPrman.h"
#include "ModuleLoader.h"
#include "os/Platform.h"

namespace {

constexpr char kMarker[] = "#RFM#";
constexpr std::size_t kMarkerLength = sizeof kMarker - 1;

// The bridge, loaded by the first ConvertParameters that finds one and kept for as
// long as this library is loaded; its IPrman serves every procedural after that.
ModuleLoader bridgeLoader;
std::atomic<IPrman*> processInterface{nullptr};
// Renderers call procedurals from several threads. Concurrent first calls must load
// the bridge once, and a load that failed must be tried again by a later call: so a
// mutex around the load, not a once-flag that would remember the failure.
std::mutex bridgeLoad;

void loadBridgeOnce(bool marked) {
    if (processInterface.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> lock(bridgeLoad);
    if (processInterface.load(std::memory_order_relaxed)) return;
    bridgeLoader.Open(marked ? "IPrmanRMS.dll" : "IPrmanDSO.dll", "getIPrman");
    if (bridgeLoader.entry) processInterface.store(bridgeLoader.entry(), std::memory_order_release);
}

// Why a hair file did not load, on a line after the fixed one that scripts know: the hair
// library's reason, and for a relative name the folder it was taken against, which is
// the renderer's working folder and seldom the one the user had in mind.
void printLoadReason(const std::string& path, const HairRender* hair) {
    if (path.empty()) {
        std::fprintf(stderr, "ZazuRIZ: the procedural's data names no hair file\n");
        return;
    }
    std::string why = !hair                    ? "the hair library made no hair object"
                      : *hair->LoadError() != 0 ? hair->LoadError()
                                                : "not a hair file";
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (std::filesystem::path(path).is_relative() && !error)
        why += " (a relative name, taken in the working folder " + folder.string() + ")";
    std::fprintf(stderr, "ZazuRIZ: %s: %s\n", path.c_str(), why.c_str());
}

void releaseQuietly(HairRender* hair) {
    try {
        hair->release();
    } catch (...) {
        std::fprintf(stderr, "ZazuRIZ: Free exception\n");
    }
}

}  // namespace

HAIR_EXPORT RtPointer ConvertParameters(RtString parameters) {
    // A renderer passing no string at all is treated like one passing "".
    const char* text = parameters ? parameters : "";
    try {
        const bool marked = std::strncmp(text, kMarker, kMarkerLength) == 0;
        const std::string path = marked ? text + kMarkerLength : text;
        loadBridgeOnce(marked);
        // A missing bridge does not stop the hair from loading: later calls may
        // still find one before this procedural is subdivided.
        HairRender* hair = nullptr;
        try {
            hair = HairRender::creator();
            if (!hair || !hair->Load(path.c_str())) {
                std::fprintf(stderr, "ZazuRIZ: Loading %s failed\n", path.c_str());
                printLoadReason(path, hair);
                // Forgotten before release, so that a release that throws is not
                // repeated by the handler below.
                HairRender* failed = hair;
                hair = nullptr;
                if (failed) failed->release();
                return nullptr;
            }
            return hair;
        } catch (...) {
            std::fprintf(stderr, "ZazuRIZ: Loading %s exception\n", path.c_str());
            if (hair) releaseQuietly(hair);
            return nullptr;
        }
    } catch (...) {
        // Copying the path or loading the bridge ran out of memory.
        std::fprintf(stderr, "ZazuRIZ: Loading %s exception\n", text);
        return nullptr;
    }
}

HAIR_EXPORT RtVoid Subdivide(RtPointer data, RtFloat) {
    if (!data) return;
    // Without a bridge there is nothing to emit the hair through; GenRIB is not
    // handed a null interface.
    IPrman* ri = processInterface.load(std::memory_order_acquire);
    if (!ri) return;
    try {
        static_cast<HairRender*>(data)->GenRIB(ri);
    } catch (...) {
        std::fprintf(stderr, "ZazuRIZ: GenRIB exception\n");
    }
}

HAIR_EXPORT RtVoid Free(RtPointer data) {
    if (!data) return;
    releaseQuietly(static_cast<HairRender*>(data));
}
