// The shortest text that reads back to the same float, character for character what
// std::to_chars(first, last, value) writes, for less time per value. Writing floats
// as text is most of what writing a groom costs.
#pragma once

#include "ritypes.h"

namespace ri {

// The longest such text, "-1.17549435e-38".
constexpr int kMaxShortestFloat = 15;
// The room writeShortestFloat needs at `out`: it moves digits in fixed-size pieces and
// may scribble past the end of the text.
constexpr int kShortestFloatRoom = 32;

// Writes a finite value; returns the end of the text.
char* writeShortestFloat(char* out, RtFloat value);

}  // namespace ri
