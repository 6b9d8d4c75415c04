// A path from the scene's root to a node.
#pragma once

#include "MObject.h"
#include "MStatus.h"
#include "MayaApiExport.h"

class OPENMAYA_API MDagPath {
  public:
    MDagPath();

    bool isValid() const;
    // The node the path leads to; the null handle for an empty path.
    MObject node() const;

    // Fills `path` with a path to `node`. A null node has no path.
    static MStatus getAPathTo(const MObject& node, MDagPath& path);

  private:
    MObject node_;
};
