// The class counts of each kind of primitive, from the primitive's own arguments and
// the current basis steps. Each function checks the arguments it counts from: a
// primitive whose counts cannot be known exactly is refused, never guessed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ClassCounts.h"
#include "ritypes.h"

namespace ri {

// The most elements (vertices, faces, indices) one primitive may count; a caller's
// numbers beyond it are mistakes, and the bound keeps value counts from overflowing.
constexpr std::uint64_t kMaxPrimitiveElements = std::uint64_t(1) << 32;

std::optional<ClassCounts> polygonCounts(RtInt nvertices, std::string* why);

// One polygon with holes: nloops loops of nvertices[i] vertices each.
std::optional<ClassCounts> generalPolygonCounts(RtInt nloops, const RtInt* nvertices, std::string* why);

// Also the counts of a subdivision mesh: faces, vertex indices, face corners.
std::optional<ClassCounts> pointsPolygonsCounts(RtInt npolys, const RtInt* nvertices, const RtInt* vertices,
                                                std::string* why);

// loopCount receives the number of loops over all polygons (the length of nvertices).
std::optional<ClassCounts> generalPolygonsCounts(RtInt npolys, const RtInt* nloops, const RtInt* nvertices,
                                                 const RtInt* vertices, std::uint64_t* loopCount, std::string* why);

std::optional<ClassCounts> patchCounts(std::string_view type, std::string* why);

std::optional<ClassCounts> patchMeshCounts(std::string_view type, RtInt nu, std::string_view uwrap, RtInt nv,
                                           std::string_view vwrap, int ustep, int vstep, std::string* why);

std::optional<ClassCounts> nuPatchCounts(RtInt nu, RtInt uorder, RtInt nv, RtInt vorder, std::string* why);

// Sphere, cone, cylinder and the other quadrics.
ClassCounts quadricCounts();

std::optional<ClassCounts> pointsCounts(RtInt npoints, std::string* why);

std::optional<ClassCounts> curvesCounts(std::string_view type, RtInt ncurves, const RtInt* nvertices,
                                        std::string_view wrap, int vstep, std::string* why);

std::optional<ClassCounts> blobbyCounts(RtInt nleaf, std::string* why);

// A volume of nx * ny * nz voxels: one value per voxel for the varying and vertex
// classes, one for the whole volume for uniform ones.
std::optional<ClassCounts> volumeCounts(const RtInt* dimensions, std::string* why);

}  // namespace ri
