// Polygon meshes in the OBJ text format: points (v), normals (vn) and faces (f); every
// other statement is skipped. Normals that pair one-to-one with points are kept per
// point, any other pairing per face-vertex.
#pragma once

#include <string>
#include <vector>

#include "platform/hairsystem/PrototypeMesh.h"

// False with a one-line reason ("FILE:LINE: what") in `error` when the file cannot be
// read or is not a mesh this reader understands.
bool readObj(const std::string& path, hairsystem::PrototypeMesh& mesh, std::string& error);
bool parseObj(const std::string& text, const std::string& name, hairsystem::PrototypeMesh& mesh, std::string& error);

// Meshes side by side, each under its own object name, as one OBJ text.
std::string formatObj(const std::vector<hairsystem::PrototypeMesh>& meshes);

// Writes the whole text or nothing: a failed write leaves an earlier file of the name as
// it was (os::FileReplacement).
bool writeTextFile(const std::string& path, const std::string& text, std::string& error);
