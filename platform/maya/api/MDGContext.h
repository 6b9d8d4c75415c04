// The context in which the dependency graph is evaluated: the normal context (the
// current time) or a given time.
#pragma once

#include "MayaApiExport.h"

class OPENMAYA_API MDGContext {
  public:
    MDGContext();
    explicit MDGContext(double time);

    bool isNormal() const;
    double time() const;

    // The one shared normal context.
    static MDGContext fsNormal;

  private:
    bool normal_;
    double time_;
};
