// A program that writes RIB through a RenderMan Interface library learns that its
// output was lost (a file that could not be opened, a write that failed) from the
// library's error handler: such a report is severe (RIE_SEVERE). The handler here prints
// every report as the library's own RiErrorPrint does and remembers a severe one, so
// that the program can end with a failure instead of presenting a cut-off file.
#pragma once

#include "ritypes.h"

namespace output_loss_watch {

// The handler to install with RiErrorHandler. It calls nothing of the library, so a
// program that reaches the library only through a bridge can install it too.
RtVoid handler(RtInt code, RtInt severity, char* message);

// Whether the handler has heard of lost output since the program started.
bool outputLost();

}  // namespace output_loss_watch
