// How the cache-node generator calls the Maya-side cache plug-in: its export context, a
// table of output settings by key, and the entry points it resolves by name.
#pragma once

#include "IPrman.h"
#include "ritypes.h"

// Belongs to the plug-in; whoever asks for one never frees it. The generator uses only
// GetValue and SetValue, the fourth and fifth operations.
class ExportContext {
  public:
    virtual const char* GetName() = 0;                              // 0
    virtual void Clear() = 0;                                       // 1
    virtual bool HasValue(const char* key) = 0;                     // 2
    virtual const char* GetValue(const char* key) = 0;              // 3
    virtual void SetValue(const char* key, const char* value) = 0;  // 4

  protected:
    ~ExportContext() = default;
};

using GetExportContextFunction = ExportContext* (*)(const char* name);
// True when the node was exported through `prman`.
using ExportToPrmanFunction = bool (*)(IPrman* prman, const char* objectName, double frame, bool motionBlur,
                                       double shutterOpen, double shutterClose, double fps, RtFloat* matrix,
                                       const char* text);
using FreeCacheFrameOpenStateFunction = void (*)(void* state);

namespace mirrel {

constexpr const char* kCachePluginLibrary = "mirrelMaya.mll";
constexpr const char* kGetExportContextName = "getExportContextForRibGen";
constexpr const char* kExportToPrmanName = "ExportToPrman";
constexpr const char* kFreeCacheFrameOpenStateName = "FreeCacheFrameOpenState";

// Keys of the export context the generator sets, in the order it sets them.
constexpr const char* kProjectDirKey = "PROJECTDIR";
constexpr const char* kJobNameKey = "JOBNAME";
constexpr const char* kOutputFileNameKey = "OUTPUTFILENAME";
constexpr const char* kOutputFormatKey = "OUTPUTFORMAT";
constexpr const char* kPassNameKey = "PASSNAME";

}  // namespace mirrel
