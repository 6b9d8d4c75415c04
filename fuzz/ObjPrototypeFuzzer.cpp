// Feeds arbitrary bytes to the OBJ reader of prototypes, straight from memory. A mesh it
// accepts must come back the same when written and read again: the reader and the writer
// agree on every point, face and normal, to the bit.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "tools/hairshape/ObjFile.h"

namespace {

bool sameVectors(const std::vector<Vec3f>& a, const std::vector<Vec3f>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3f)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kLargestPrototypeBytes) return -1;
    hairsystem::PrototypeMesh mesh;
    std::string error;
    if (!parseObj(std::string(reinterpret_cast<const char*>(data), size), "fuzz.obj", mesh, error)) {
        if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
        return 0;
    }
    hairsystem::PrototypeMesh again;
    if (!parseObj(formatObj({mesh}), "again.obj", again, error)) __builtin_trap();
    if (!sameVectors(mesh.points, again.points) || !sameVectors(mesh.normals, again.normals) ||
        mesh.faceSizes != again.faceSizes || mesh.faceVertexPoints != again.faceVertexPoints)
        __builtin_trap();
    return 0;
}
