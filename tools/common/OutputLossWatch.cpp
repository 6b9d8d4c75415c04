/*
 * One flag, set by a severe report and never cleared here, links the handler to outputLost().
 */
#include "OutputLossWatch.h"

#include <cstdio>

namespace output_loss_watch {

namespace {
bool lost = false;
}

RtVoid handler(RtInt, RtInt severity, char* message) {
    std::fprintf(stderr, "%s\n", message ? message : "");
    if (severity >= RIE_SEVERE) lost = true;
}

bool outputLost() { return lost; }

}  // namespace output_loss_watch
