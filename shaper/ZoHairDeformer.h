// The hair shaper: scales a prototype to unit height and bends copies of it along a
// strand. It holds no data; all state lives in its shapes.
#pragma once

#include <cstdint>

#include "shaper/IDeformer.h"

struct ZoHairDeformer final : zo::IDeformer {
    struct Shape final : zo::IShape {
        // Frames of a generated strand. The host writes it through the address given to
        // declareInt; until then it holds the declared default.
        int32_t tolerance = kDefaultTolerance;
        AttributeHandle transforms;
        AttributeHandle parameters;
        AttributeHandle polar;
        AttributeHandle inclination;
        AttributeHandle baseCurl;
        AttributeHandle tipCurl;
        AttributeHandle twist;
        AttributeHandle baseWidth;
        AttributeHandle tipWidth;
        AttributeHandle surfaceU;
        AttributeHandle surfaceV;
        AttributeHandle pointAttribute;
        AttributeHandle normalAttribute;
        // Strand length in prototype units.
        float length = 1.0f;

        void release() override;
    };

    // The range "tolerance" is declared with; a generated strand never leaves it.
    static constexpr int32_t kDefaultTolerance = 10;
    static constexpr int32_t kLowestTolerance = 2;
    static constexpr int32_t kHighestTolerance = 20;

    void release() override;
    zo::IShape* createShape(ParameterRegistry* registry, PrototypeGeometry* prototype, float* bound) override;
    bool saveShape(zo::IShape* shape, ShapeStream* stream) override;
    zo::IShape* loadShape(ShapeStream* stream, void* unused) override;
    void deform(zo::IShape* shape, ParameterValues* values, PrototypeGeometry* geometry) override;
    void addPrimitiveVariables(zo::IShape* shape, ParameterValues* values, PrimitiveVariableMap* variables) override;
};
