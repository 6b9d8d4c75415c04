// Polygon meshes in the OBJ text format: points (v), normals (vn) and faces (f); every
// other statement is skipped. Normals that pair one-to-one with points are kept per
// point, any other pairing per face-vertex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/hairsystem/PrototypeMesh.h"

// The largest prototype read: 32 MiB of OBJ text, some sixty times a 9,000-point card
// (about 500 KB). It holds the memory a prototype can take to a few hundred megabytes,
// whatever its statements say, and is refused by the file's size before it is read.
constexpr std::uint64_t kLargestPrototypeBytes = std::uint64_t(32) << 20;

// False with a one-line reason ("FILE:LINE: what", or "FILE: why" when the file cannot be
// read) in `error` when the file cannot be read or is not a mesh this reader understands.
// Only a regular file within kLargestPrototypeBytes is read (os::openInputFile): a
// directory, a FIFO or a device such as /dev/zero is refused by name, without waiting.
bool readObj(const std::string& path, hairsystem::PrototypeMesh& mesh, std::string& error);
bool parseObj(const std::string& text, const std::string& name, hairsystem::PrototypeMesh& mesh, std::string& error);

// Meshes written one after another as one OBJ text, each under its own object name
// ("strand1", "strand2", ...), their points and normals numbered on from those of the
// meshes before: a writer can hand each mesh's text on as soon as it is shaped.
class ObjMeshWriter {
  public:
    // Appends the next mesh's statements to `out`.
    void append(const hairsystem::PrototypeMesh& mesh, std::string& out);

  private:
    size_t meshes_ = 0;
    size_t pointBase_ = 1;
    size_t normalBase_ = 1;
};

// Meshes side by side as one OBJ text, as ObjMeshWriter writes them.
std::string formatObj(const std::vector<hairsystem::PrototypeMesh>& meshes);
