// What a hair-system host calls on a shaper plug-in. The slot order is a binary contract
// with hosts built apart: operations are only ever appended.
#pragma once

#include "shaper/IShape.h"
#include "shaper/host/ParameterRegistry.h"
#include "shaper/host/ParameterValues.h"
#include "shaper/host/PrimitiveVariableMap.h"
#include "shaper/host/PrototypeGeometry.h"
#include "shaper/host/ShapeStream.h"

namespace zo {

struct IDeformer {
    virtual void release() = 0;
    // `bound` receives six floats: the minimum corner, then the maximum corner.
    virtual IShape* createShape(ParameterRegistry* registry, PrototypeGeometry* prototype, float* bound) = 0;
    virtual bool saveShape(IShape* shape, ShapeStream* stream) = 0;
    virtual IShape* loadShape(ShapeStream* stream, void* unused) = 0;
    virtual void deform(IShape* shape, ParameterValues* values, PrototypeGeometry* geometry) = 0;
    virtual void addPrimitiveVariables(IShape*, ParameterValues*, PrimitiveVariableMap*) {}
    virtual void reserved(void*, void*) {}
};

}  // namespace zo

// The plug-in's one export: a new deformer, owned by the caller until its release.
using GetDeformerFunction = zo::IDeformer* (*)();
