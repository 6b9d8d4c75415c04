// How the hair generator calls the Maya-side hair plug-in: its one export, which writes
// the node's hair into a hair file and fills the hair's bound.
#pragma once

#include "ritypes.h"

// True when the hair file now exists under `fileName` and `bound` is filled.
using HairExportFunction = bool (*)(const char* objectName, const char* fileName, const char* passName, RtFloat* matrix,
                                    int motionBlur, double frame, double shutterOpen, double shutterClose,
                                    double openFrame, double closeFrame, RtFloat* bound);

namespace corvane {
constexpr const char* kHairPluginLibrary = "corvaneMaya.mll";
constexpr const char* kHairExportName = "HairExport";
}  // namespace corvane
