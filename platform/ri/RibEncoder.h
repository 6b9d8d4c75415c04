// Writes the pieces of RIB requests in one encoding. The stream decides what to write;
// an encoder decides only how it looks in bytes.
#pragma once

#include <cstddef>
#include <string_view>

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

    virtual void integers(const RtInt* values, std::size_t n) = 0;
    virtual void reals(const RtFloat* values, std::size_t n) = 0;
    virtual void strings(const char* const* values, std::size_t n) = 0;

    // Floats that a reader must see as floats even where they are whole: values that
    // no declaration types, whose type only their spelling shows.
    virtual void realShowingType(RtFloat value) = 0;
    virtual void realsShowingType(const RtFloat* values, std::size_t n) = 0;
};

}  // namespace ri
