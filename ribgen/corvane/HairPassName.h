// The hair generator's word for a rendering pass, used in hair file names.
#pragma once

namespace corvane {

// "traverseonly", "final", "shadow", ... for the host's pass codes 1 to 9; empty for
// any other code.
const char* hairPassName(int pass);

}  // namespace corvane
