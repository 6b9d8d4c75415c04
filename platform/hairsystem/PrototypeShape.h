// One prototype as the hair system keeps it: the shape the plug-in made for it and the
// parameters the plug-in declared. It drives the plug-in in the order the plug-in
// expects: create (or load), store "tolerance", then per strand deform and add the
// primitive variables, and release the shape at the end.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/hairsystem/ParameterTable.h"
#include "platform/hairsystem/PrototypeMesh.h"
#include "platform/hairsystem/ShaperLibrary.h"
#include "platform/hairsystem/StrandValues.h"

namespace hairsystem {

class PrototypeShape {
  public:
    // Scales `prototype` to unit height in place. Null with a one-line reason in `error`
    // when the plug-in refuses the prototype.
    static std::unique_ptr<PrototypeShape> create(ShaperLibrary& library, PrototypeMesh& prototype, int32_t tolerance,
                                                  std::string& error);
    // Recreates a shape from bytes written by save; it declares nothing.
    static std::unique_ptr<PrototypeShape> load(ShaperLibrary& library, const std::vector<uint8_t>& bytes,
                                                std::string& error);

    // False when the plug-in could not write the shape whole.
    bool save(std::vector<uint8_t>& bytes);
    // Only a created shape has a declared "tolerance" to write; false for a loaded one.
    bool setTolerance(int32_t tolerance) { return parameters_.setInt("tolerance", tolerance); }

    // Bends `strand` (a copy of the prototype) and fills the strand's primitive variables.
    void shapeStrand(StrandValues& values, PrototypeMesh& strand, PrimitiveVariableMap& variables);

    // The cube about the origin that holds the scaled prototype: minimum, then maximum.
    const std::array<float, 6>& bound() const { return bound_; }
    const ParameterTable& parameters() const { return parameters_; }

  private:
    PrototypeShape(zo::IDeformer& deformer) : deformer_(deformer) {}

    zo::IDeformer& deformer_;
    ParameterTable parameters_;
    ShapePtr shape_;
    std::array<float, 6> bound_{};
};

}  // namespace hairsystem
