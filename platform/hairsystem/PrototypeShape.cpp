/*
 * Wraps one plug-in shape from creation or loading to release. create and load each return a
 * finished object or null with a reason in error; save writes the shape back to bytes that load
 * accepts, and shapeStrand applies it to one strand at a time. The shape comes from the library's
 * shared deformer, so the ShaperLibrary must outlive the result.
 */
#include "platform/hairsystem/PrototypeShape.h"

#include <string>

#include "platform/hairsystem/ByteBufferStream.h"

namespace hairsystem {

std::unique_ptr<PrototypeShape> PrototypeShape::create(ShaperLibrary& library, PrototypeMesh& prototype,
                                                       int32_t tolerance, std::string& error) {
    std::unique_ptr<PrototypeShape> shaped(new PrototypeShape(library.deformer()));
    // The plug-in receives the addresses of parameters_ and bound_, so the object is already on
    // the heap and does not move afterwards. shape_ is declared after parameters_ and is therefore
    // released first.
    shaped->shape_.reset(library.deformer().createShape(&shaped->parameters_, &prototype, shaped->bound_.data()));
    if (!shaped->shape_) {
        error = "the prototype has no points, or no height that scales to unit length with every point finite";
        return nullptr;
    }
    // Must follow createShape, which declares "tolerance" in parameters_; before that setInt would
    // find no such name.
    shaped->setTolerance(tolerance);
    return shaped;
}

std::unique_ptr<PrototypeShape> PrototypeShape::load(ShaperLibrary& library, const std::vector<uint8_t>& bytes,
                                                     std::string& error) {
    // bound_ keeps its six zeros here, because loadShape is given no place to write a bound.
    std::unique_ptr<PrototypeShape> shaped(new PrototypeShape(library.deformer()));
    ByteBufferStream stream(bytes);
    shaped->shape_.reset(library.deformer().loadShape(&stream, nullptr));
    if (!shaped->shape_) {
        const std::string where = " (at byte " + std::to_string(stream.position()) + " of " +
                                  std::to_string(bytes.size()) + ")";
        // The plug-in stops at the first field it refuses, so where it stopped says
        // which record is damaged; or the bytes ran out before the shape did.
        error = stream.endedEarly() ? "the stored shape is cut off" + where
                                    : "the stored shape holds a record the shaper never writes" + where;
        return nullptr;
    }
    // A shape is stored alone: whatever follows it is damage, not more of the shape.
    if (stream.position() != bytes.size()) {
        error = "the stored shape is followed by " + std::to_string(bytes.size() - stream.position()) +
                " bytes that are no part of it";
        return nullptr;
    }
    return shaped;
}

bool PrototypeShape::save(std::vector<uint8_t>& bytes) {
    ByteBufferStream stream;
    if (!deformer_.saveShape(shape_.get(), &stream)) return false;
    // Reached on success alone, so a failed save leaves the caller's bytes as they were.
    bytes = stream.bytes();
    return true;
}

void PrototypeShape::shapeStrand(StrandValues& values, PrototypeMesh& strand, PrimitiveVariableMap& variables) {
    deformer_.deform(shape_.get(), &values, &strand);
    deformer_.addPrimitiveVariables(shape_.get(), &values, &variables);
}

}  // namespace hairsystem
