// Moves a shape's fields between memory and a stream, in the direction the stream
// stands for, so that saving and loading can never disagree on the layout:
// tolerance, length, then thirteen handle records (index, name length, name bytes,
// extra, detail), all in native byte order with nothing in between.
#pragma once

#include <cstdint>

#include "shaper/ZoHairDeformer.h"

// Longer than any attribute name a host uses, short enough that a corrupt length read
// from a damaged scene costs a bounded allocation and a bounded number of transfers.
// One rule for every side: createShape keeps no handle that saveShape could not write,
// and loadShape reads no name that saveShape would not have written.
constexpr int32_t kLongestHandleName = 65536;

bool isStorableHandle(const AttributeHandle& handle);
// Every handle of the shape is storable: saving asks before the first byte moves, so a
// refused shape leaves no partial record behind.
bool isStorableShape(const ZoHairDeformer::Shape& shape);

// The geometry handles as createShape keeps them, and so the only ones a stored shape
// may hold: the point handle is the one asked for, named "P" (no longer, no other, no
// NUL inside), with one element per point; the normal handle is named "N" and absent
// (its default detail), per point or per face-vertex, or is a host's empty handle for
// normals it does not have. The host finds the arrays by these names: any other pair
// would bend a strand through the wrong array, by the wrong count, or not at all,
// without a word.
bool hasSoundGeometryHandles(const ZoHairDeformer::Shape& shape);

// False when the stream refused bytes, or when reading met a name length that saveShape
// never writes (below zero, above kLongestHandleName). The walk stops there, so the
// shape is then only partly moved and the stream stands just past the refused field.
// Writing a shape that is not storable is the caller's to prevent.
bool walkShapeFields(ShapeStream& stream, ZoHairDeformer::Shape& shape);
