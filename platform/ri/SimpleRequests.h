// Helpers for the many requests whose arguments are a few plain values.
#pragma once

#include <initializer_list>

#include "Report.h"
#include "RibStream.h"

namespace ri {

inline void writeBare(const char* call, Request request) {
    RibStream* stream = RibStream::current(call);
    if (!stream) return;
    stream->request(request);
    stream->endRequest(call);
}

inline void writeReals(const char* call, Request request, std::initializer_list<RtFloat> values) {
    RibStream* stream = RibStream::current(call);
    if (!stream) return;
    RibEncoder& e = stream->request(request);
    for (RtFloat v : values) e.real(v);
    stream->endRequest(call);
}

// A request whose one argument is a name; a missing name is reported, not written.
inline void writeName(const char* call, Request request, const char* name) {
    RibStream* stream = RibStream::current(call);
    if (!stream) return;
    if (!name) {
        report(call, "no name given; ignored");
        return;
    }
    stream->request(request).string(name);
    stream->endRequest(call);
}

// A request with a name and a parameter list, as shaders, options and attributes have.
inline void writeNamedList(const char* call, Request request, const char* name, RtInt n, const RtToken tokens[],
                           const RtPointer values[], const ParameterScope& scope = {}) {
    RibStream* stream = RibStream::current(call);
    if (!stream) return;
    if (!name) {
        report(call, "no name given; ignored");
        return;
    }
    stream->request(request).string(name);
    stream->parameters(call, ClassCounts{}, n, tokens, values, scope);
    stream->endRequest(call);
}

// Names, then (unless null) a parameter list; a missing name is reported, not written.
inline void writeNamesAndList(const char* call, Request request, std::initializer_list<const char*> names, RtInt n,
                              const RtToken tokens[], const RtPointer values[], const ParameterScope& scope = {}) {
    RibStream* stream = RibStream::current(call);
    if (!stream) return;
    for (const char* name : names) {
        if (!name) {
            report(call, "a name is missing; ignored");
            return;
        }
    }
    RibEncoder& e = stream->request(request);
    for (const char* name : names) e.string(name);
    stream->parameters(call, ClassCounts{}, n, tokens, values, scope);
    stream->endRequest(call);
}

inline void writeNames(const char* call, Request request, std::initializer_list<const char*> names) {
    writeNamesAndList(call, request, names, 0, nullptr, nullptr);
}

}  // namespace ri
