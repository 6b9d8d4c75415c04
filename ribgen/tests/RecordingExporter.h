// A Maya-side plug-in for the generator tests: it offers the exports of both the hair
// plug-in and the cache plug-in, records every call, and answers as the test says.
// The test keeps the library loaded so that the record outlives the generator's own
// load and unload.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ritypes.h"

namespace ribgen_test {

constexpr const char* kRecordingExporter = "ribgen_recording_exporter.mll";
// A library that offers none of the exports a generator looks for.
constexpr const char* kPluginWithoutExports = "ribgen_plugin_without_exports.mll";
constexpr const char* kRecordingStateName = "recordingExporterState";

struct HairExportCall {
    std::string objectName, fileName, passName;
    RtFloat matrix[16];
    int motionBlur;
    double frame, shutterOpen, shutterClose, openFrame, closeFrame;
};

struct CacheExportCall {
    std::string objectName;
    double frame;
    bool motionBlur;
    double shutterOpen, shutterClose, fps;
    RtFloat matrix[16];
    std::string text;
};

struct RecordingExporterState {
    bool result = true;
    RtFloat bound[6] = {-1, 1, -2, 2, -3, 3};
    std::vector<HairExportCall> hairExports;
    std::vector<CacheExportCall> cacheExports;
    // The export context: the name it was asked for, and every SetValue in order.
    std::vector<std::string> contextNames;
    std::vector<std::pair<std::string, std::string>> settings;
    std::map<std::string, std::string> values;
    // When set, a successful cache export names this as its output file.
    std::string finalName;
};

using RecordingStateFunction = RecordingExporterState* (*)();

}  // namespace ribgen_test
