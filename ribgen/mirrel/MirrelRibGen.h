// The cache-node RIB generator: hands a node's export to the Maya-side cache plug-in,
// which writes the node straight into the host's RIB stream through an IPrman over the
// host context.
#pragma once

#include <string>
#include <vector>

#include "../RIBGen.h"
#include "ExportContext.h"
#include "os/Platform.h"

class MirrelRibGen final : public RIBGen {
  public:
    // `cachePlugin` names the library holding the exporter; only tests name another.
    explicit MirrelRibGen(std::string cachePlugin = mirrel::kCachePluginLibrary);
    ~MirrelRibGen() override;
    MirrelRibGen(const MirrelRibGen&) = delete;
    MirrelRibGen& operator=(const MirrelRibGen&) = delete;

    // Each argument is taken under its plain and its typed name; others are skipped.
    // Always 0.
    int ApplyArguments(void* host, int count, RtToken names[], RtPointer values[]) override;
    int Query(void* host) override;
    void Notify(void* host, void* data) override;
    int GenerateRib(RIBGenContext* context) override;

  private:
    bool Prepare(RIBGenContext* context);
    // Hands back the held cache-frame states and unloads the plug-in, if it is loaded.
    void ReleaseExporter();

    os::LibraryHandle exporterLibrary = nullptr;
    std::vector<void*> frameStates;
    RtInt frame = 0;
    std::string objectName;
    // After a successful export, the exporter's final name for the file.
    std::string fileName;
    std::string projectPath;
    std::string jobName;
    bool ascii = false;
    bool dump = false;
    // Kept as given; the exporter is not told of them (its text argument stays empty).
    bool ignoreSurfaceShaders = false;
    bool ignoreDisplacementShaders = false;
    bool rayTrace = false;
    RtFloat shutterOpen = 0.0f, shutterClose = 0.0f;
    RtFloat shutterAngle = 0.0f, fps = 0.0f;
    RtFloat time = 0.0f;
    RtBoolean subframeMotion = 0, blurCamera = 0;
    RtInt shutterTiming = 0, shutterConfig = 0;
    int renderingPass = 0;
    std::string passName;
    bool motionBlur = true;
    const std::string cachePlugin;
};
