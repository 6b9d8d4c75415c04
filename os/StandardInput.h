// A look at what waits on standard input without taking it, so that the reader that
// comes next still gets every byte: a program may tell what kind of stream it was handed
// before choosing who reads it.
#pragma once

#include <cstddef>
#include <string>

namespace os {

// Up to `count` of the next bytes of standard input, left there to be read. Waits for
// the first bytes of a pipe as a read would. Fewer bytes (or none) at the end of the
// input, when the writer has so far written fewer, or on a stream that cannot be looked
// into (a terminal).
std::string peekStandardInput(std::size_t count);

}  // namespace os
