// The light or object handles of a stream, each written as it was made: numbers the
// stream gives its own C callers (1, 2, ...), and the numbers and names a RIB file gave
// its lights and objects, kept as that file spelled them so that what refers to them
// later (Illuminate, ObjectInstance, an archive read by another render) still does.
#pragma once

#include <string_view>
#include <unordered_set>

#include "RibEncoder.h"
#include "ritypes.h"

namespace ri {

struct HandleAsRead;

class HandleBook {
  public:
    // A number for a C caller: above every number made or read so far, so that it
    // names no light or object of a file read into the stream.
    void* next();
    // The handle a file gave by number or by name; the same handle each time.
    void* number(RtInt number);
    void* name(std::string_view name);
    // The handle for a request: a new number for a C caller (`asRead` null), else the
    // number or name the file gave.
    void* handleFor(const HandleAsRead* asRead);

    // Whether this book made the handle; an object's may be set aside while it is open.
    bool knows(const void* handle) const;
    // Writes the handle as it was made; call only for a handle the book knows.
    void write(RibEncoder& encoder, const void* handle) const;

  private:
    static RtInt numberOf(const void* handle);

    RtInt largest_ = 0;
    std::unordered_set<RtInt> numbers_;
    std::unordered_set<const void*> names_;
};

}  // namespace ri
