// The cache-node generator's word for a rendering pass, handed to the exporter.
#pragma once

namespace mirrel {

// "invalid", "TraverseOnly", "final", "shadow", "reflection", "environment" and
// "archive" for the codes that have one; empty for every other code.
const char* mirrelPassName(int pass);

}  // namespace mirrel
