// Writes the pieces of RIB requests in one encoding. The stream decides what to write;
// an encoder decides only how it looks in bytes.
//
// The same seam hands a stream to a consumer in the process instead of to bytes: a
// class of the caller's that implements it receives each request, token and typed value
// the encoders would, once the library has expanded archives and procedurals and
// evaluated conditions (see readRibFileInto in reader/RibReader.h). What it receives:
//  - request() opens each request a renderer acts on, by number for the requests this
//    library knows, by name for those it carries as read; endRequest() closes it. The
//    requests of a conditional branch that is not taken never come, nor do IfBegin,
//    ElseIf, Else and IfEnd themselves; archives and procedurals come expanded where
//    they are read, a procedural's expansion inside an AttributeBegin/AttributeEnd of
//    its own, and an inline archive's definition (ArchiveBegin to ArchiveEnd) not at all.
//  - between the two, the arguments in order, each as the library types it;
//  - for each parameter of a list, declaredToken() with the declaration in force (its
//    class, type and array size, from the stream's own declarations and ColorSamples)
//    and then its values, sized for the primitive. A parameter carried undeclared
//    comes through token() alone, its values showing only their kind.
// Pointers are valid only during the call.
#pragma once

#include <cstddef>
#include <string_view>

#include "ParameterDeclaration.h"
#include "Requests.h"
#include "ritypes.h"

namespace ri {

class RibEncoder {
  public:
    virtual ~RibEncoder() = default;

    virtual void request(Request request) = 0;
    // A request this library does not know, carried as it was read.
    virtual void request(std::string_view name) = 0;
    virtual void endRequest() = 0;

    virtual void integer(RtInt value) = 0;
    virtual void real(RtFloat value) = 0;
    virtual void string(std::string_view text) = 0;
    // A parameter's token: a string that recurs from request to request.
    virtual void token(std::string_view text) = 0;
    // A parameter's token with its declaration and the numbers or strings one of its
    // values takes (a colour takes as many as ColorSamples says). An encoder writes the
    // token alone; a consumer takes the declaration from here rather than parse it.
    virtual void declaredToken(std::string_view text, const ParameterDeclaration& /*declaration*/,
                               std::size_t /*components*/) {
        token(text);
    }

    virtual void integers(const RtInt* values, std::size_t n) = 0;
    virtual void reals(const RtFloat* values, std::size_t n) = 0;
    virtual void strings(const char* const* values, std::size_t n) = 0;

    // Floats that a reader must see as floats even where they are whole: values that
    // no declaration types, whose type only their spelling shows.
    virtual void realShowingType(RtFloat value) = 0;
    virtual void realsShowingType(const RtFloat* values, std::size_t n) = 0;
};

}  // namespace ri
