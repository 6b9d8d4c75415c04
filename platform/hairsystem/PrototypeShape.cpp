#include "platform/hairsystem/PrototypeShape.h"

#include "platform/hairsystem/ByteBufferStream.h"

namespace hairsystem {

std::unique_ptr<PrototypeShape> PrototypeShape::create(ShaperLibrary& library, PrototypeMesh& prototype,
                                                       int32_t tolerance, std::string& error) {
    std::unique_ptr<PrototypeShape> shaped(new PrototypeShape(library.deformer()));
    shaped->shape_.reset(library.deformer().createShape(&shaped->parameters_, &prototype, shaped->bound_.data()));
    if (!shaped->shape_) {
        error = "the prototype has no points, or no height that scales to unit length with every point finite";
        return nullptr;
    }
    shaped->setTolerance(tolerance);
    return shaped;
}

std::unique_ptr<PrototypeShape> PrototypeShape::load(ShaperLibrary& library, const std::vector<uint8_t>& bytes,
                                                     std::string& error) {
    std::unique_ptr<PrototypeShape> shaped(new PrototypeShape(library.deformer()));
    ByteBufferStream stream(bytes);
    shaped->shape_.reset(library.deformer().loadShape(&stream, nullptr));
    if (!shaped->shape_) {
        error = "the stored shape is damaged or incomplete";
        return nullptr;
    }
    return shaped;
}

bool PrototypeShape::save(std::vector<uint8_t>& bytes) {
    ByteBufferStream stream;
    if (!deformer_.saveShape(shape_.get(), &stream)) return false;
    bytes = stream.bytes();
    return true;
}

void PrototypeShape::shapeStrand(StrandValues& values, PrototypeMesh& strand, PrimitiveVariableMap& variables) {
    deformer_.deform(shape_.get(), &values, &strand);
    deformer_.addPrimitiveVariables(shape_.get(), &values, &variables);
}

}  // namespace hairsystem
