// The hair RIB generator: has the Maya-side hair plug-in write a node's hair into a
// hair file, then puts a DynamicLoad procedural for that file into the host's RIB, so
// that the renderer reads the hair at render time.
#pragma once

#include <string>

#include "../RIBGen.h"
#include "HairExport.h"

class HairRibGen final : public RIBGen {
  public:
    // `hairPlugin` names the library holding HairExport; only tests name another.
    explicit HairRibGen(std::string hairPlugin = corvane::kHairPluginLibrary);

    // Takes "FileName" (plain or "string FileName"); the result counts the tokens
    // that were not taken.
    int ApplyArguments(void* host, int count, RtToken names[], RtPointer values[]) override;
    int Query(void* host) override;
    void Notify(void* host, void* data) override;
    int GenerateRib(RIBGenContext* context) override;

  private:
    std::string objectName;
    // Grows by "." and the pass name on every pass but the final one, until the next
    // ApplyArguments replaces it.
    std::string fileName;
    bool motionBlur = true;
    const std::string hairPlugin;
};
