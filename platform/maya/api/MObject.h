// A handle to a node of the scene graph; the null handle refers to no node.
#pragma once

#include "MayaApiExport.h"

class FOUNDATION_API MObject {
  public:
    MObject();
    // A handle to the node with this identity (0 is the null handle).
    explicit MObject(unsigned long nodeId);

    bool isNull() const;
    unsigned long nodeId() const;
    bool operator==(const MObject& other) const;
    bool operator!=(const MObject& other) const;

    // The one shared null handle.
    static const MObject kNullObj;

  private:
    unsigned long nodeId_;
};
