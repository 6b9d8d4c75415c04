// Opening a shader from source text already in memory: the step Slo_SetShader takes
// once it has read the file, for readers that hold the text themselves.
#pragma once

#include <cstdint>
#include <string>

namespace slo {

// Shader sources are tens of kilobytes; a file larger than this is not one and is not
// read into memory.
constexpr std::uint64_t kMaxSourceBytes = 16u << 20;

// Reads the declaration of `source` and makes it the open shader, closing the one open
// before; `where` names the source in messages. Returns 0, or -1 after one line to the
// error handler (a source beyond a budget, or memory running out, included).
int openShaderSource(const std::string& source, const std::string& where);

}  // namespace slo
