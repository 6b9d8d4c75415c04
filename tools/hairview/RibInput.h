// Strands from a RIB file: the file is read by the RenderMan Interface library with
// every archive and procedural expanded, as a renderer would read it, and the curves of
// what comes out are gathered with the transformations in force.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "SceneCamera.h"
#include "StrandSet.h"

namespace hairview {

// A picture holds no more points than this: far above a real groom, and a bound on what
// a hostile file can make the program hold.
constexpr std::uint64_t kMaxPoints = std::uint64_t(1) << 26;

// Reads the RIB file at path ("-" for the standard input); false with a one-line reason
// in `error` when anything in it could not be read or followed. The reader prints its
// own messages about the file on the standard error stream. `camera`, when given, is
// set to the camera of the file's first world, if it has one.
bool readRibStrands(const std::string& path, StrandSet& strands, std::string& error,
                    std::uint64_t maxPoints = kMaxPoints, std::optional<SceneCamera>* camera = nullptr);

}  // namespace hairview
