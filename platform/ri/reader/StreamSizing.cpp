/*
 * Answers from the active stream when there is one, otherwise from default-constructed state.
 */
#include "StreamSizing.h"

namespace ri::reader {

const DeclarationTable& currentDeclarations() {
    if (const RibStream* stream = RibStream::active()) return stream->declarations();
    // Static because the caller gets a reference to it.
    static const DeclarationTable standard;
    return standard;
}

SizingState currentSizing() {
    if (RibStream* stream = RibStream::active()) return stream->sizing();
    return SizingState{};
}

}  // namespace ri::reader
