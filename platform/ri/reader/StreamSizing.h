// What sizes a parameter list right now: the open stream's declarations, basis steps
// and colour samples, or the standard ones when no stream is open. Reading asks the
// same state the writer keeps, so the two can never disagree about a count.
#pragma once

#include "DeclarationTable.h"
#include "RibStream.h"

namespace ri::reader {

const DeclarationTable& currentDeclarations();
SizingState currentSizing();

}  // namespace ri::reader
