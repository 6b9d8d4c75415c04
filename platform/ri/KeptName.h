// Names the library hands back to callers as tokens or handles (RiDeclare, archive,
// light and object handles): callers and readers may hold them after the stream that
// made them has ended, so each is kept for the life of the process.
#pragma once

#include <string_view>

namespace ri {

// The kept copy of `name`; the same pointer for the same name each time.
const char* keptName(std::string_view name);

}  // namespace ri
