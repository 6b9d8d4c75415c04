// The shaper plug-in as the hair system loads it: by file name, through its one export.
#pragma once

#include <memory>
#include <string>

#include "os/Platform.h"
#include "shaper/IDeformer.h"

namespace hairsystem {

struct ShapeRelease {
    void operator()(zo::IShape* shape) const { shape->release(); }
};
// A shape's code lives in the plug-in: every ShapePtr must end before its ShaperLibrary.
using ShapePtr = std::unique_ptr<zo::IShape, ShapeRelease>;

class ShaperLibrary {
  public:
    static constexpr const char* kFileName = "ZoHairShaper.dll";

    // Loads the library and takes one deformer from it; null with a one-line reason in
    // `error` when the library or its export is missing or hands out nothing.
    static std::unique_ptr<ShaperLibrary> open(std::string& error, const char* fileName = kFileName);

    ShaperLibrary(const ShaperLibrary&) = delete;
    ShaperLibrary& operator=(const ShaperLibrary&) = delete;
    // Releases the deformer, then unloads the library.
    ~ShaperLibrary();

    zo::IDeformer& deformer() { return *deformer_; }
    // Another deformer of the same library, for a caller that wants its own.
    zo::IDeformer* newDeformer() { return getDeformer_(); }

  private:
    ShaperLibrary(os::LibraryHandle library, GetDeformerFunction getDeformer, zo::IDeformer* deformer)
        : library_(library), getDeformer_(getDeformer), deformer_(deformer) {}

    os::LibraryHandle library_;
    GetDeformerFunction getDeformer_;
    zo::IDeformer* deformer_;
};

}  // namespace hairsystem
