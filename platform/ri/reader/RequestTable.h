// Replays a request that was read as the library's own Ri call.
#pragma once

#include <string>

#include "RequestArguments.h"

namespace ri::reader {

// False when no request has this name. Problems with the arguments are left in
// `arguments`, and then no call is made.
bool replayRequest(const std::string& name, RequestArguments& arguments);

}  // namespace ri::reader
