/*
 * Reads a mesh from OBJ text and writes meshes back as OBJ. Reading goes line by line, gathering
 * points, normals and faces and resolving each face index against the elements seen so far; only
 * after the last line are the normals matched to points or to face corners. A failure sets a
 * message that starts with the file's name, and the mesh may then hold what was read up to that
 * point. The writer carries its point and normal counts from mesh to mesh, because OBJ numbers
 * elements through the whole file.
 */
#include "tools/hairshape/ObjFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "os/InputFile.h"

namespace {

using hairsystem::PrototypeMesh;

// Indices counted from 0 and already checked against the elements read before the face.
struct Corner {
    int32_t point;
    int32_t normal;  // -1 when the corner names none
};

// The whole word must be one finite number: "1.5x" leaves characters over, and "nan" and "inf" are
// accepted by from_chars but refused by the last test.
bool parseFloat(const std::string& text, float& value) {
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    return failure == std::errc() && stop == end && std::isfinite(value);
}

// OBJ counts from 1, and negative numbers count back from the latest element.
bool resolveIndex(const std::string& text, size_t count, int32_t& index) {
    // With 8 elements so far, "1" gives 0, "8" and "-1" both give 7, and "0", "9" and "-9" are
    // refused.
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    if (failure != std::errc() || stop != end || value == 0) return false;
    const long long resolved = value > 0 ? value - 1 : static_cast<long long>(count) + value;
    if (resolved < 0 || resolved >= static_cast<long long>(count)) return false;
    // The cast cannot overflow, since parseObj stops each list at the largest int32_t.
    index = static_cast<int32_t>(resolved);
    return true;
}

// Reads the rest of the line and accepts from least to most numbers. A fourth number is checked
// like the others but dropped, so "1 2 3 1" gives (1, 2, 3). On failure v keeps its value.
bool readVector(std::istringstream& words, size_t least, size_t most, Vec3f& v) {
    float numbers[3] = {};
    size_t count = 0;
    for (std::string word; words >> word; ++count) {
        float number = 0;
        if (count >= most || !parseFloat(word, number)) return false;
        if (count < 3) numbers[count] = number;
    }
    if (count < least) return false;
    v = {numbers[0], numbers[1], numbers[2]};
    return true;
}

// Accepts "5", "5/2", "5//7" and "5/2/7". The middle index, for texture, is neither checked nor
// kept.
bool readCorner(const std::string& word, size_t points, size_t normals, Corner& corner) {
    const size_t slash = word.find('/');
    // Without a slash the position is npos, and substr then takes the whole word.
    if (!resolveIndex(word.substr(0, slash), points, corner.point)) return false;
    corner.normal = -1;
    if (slash == std::string::npos) return true;
    const size_t second = word.find('/', slash + 1);
    if (second == std::string::npos) return true;  // "v/vt"
    const std::string normal = word.substr(second + 1);
    // A trailing slash with nothing behind it, as in "5//", counts as having no normal.
    return normal.empty() || resolveIndex(normal, normals, corner.normal);
}

// Per point when every corner's normal is its point's own and there is one per point;
// otherwise one normal per face-vertex.
bool pairNormals(const std::vector<Vec3f>& normals, const std::vector<Corner>& corners, PrototypeMesh& mesh,
                 std::string& reason) {
    size_t named = 0;
    // Equal counts are only the start; a single corner whose normal index differs from its point
    // index ends the per-point pairing.
    bool samePairing = normals.size() == mesh.points.size();
    for (const Corner& corner : corners) {
        if (corner.normal < 0) continue;
        ++named;
        samePairing = samePairing && corner.normal == corner.point;
    }
    if (named != 0 && named != corners.size()) {
        reason = "some face corners have a normal and others have none";
        return false;
    }
    // A mesh without faces has no corners to name its normals, so equal counts are enough there.
    // Where there are corners and none names a normal, the normals in the file are dropped.
    if (samePairing && (named != 0 || corners.empty())) {
        mesh.normals = normals;
        mesh.normalDetail = AttributeHandle::kPerPoint;
    } else if (named != 0) {
        // Spreads shared normals out: a cube with 6 normals and 24 face corners ends up with 24
        // entries, in corner order.
        for (const Corner& corner : corners) mesh.normals.push_back(normals[corner.normal]);
        mesh.normalDetail = AttributeHandle::kPerFaceVertex;
    }
    return true;
}

void appendFloat(std::string& out, float value) {
    char buffer[32];
    // The shortest digits that read back as the same float, so writing a mesh loses no precision.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void appendVector(std::string& out, const char* keyword, const Vec3f& v) {
    out += keyword;
    for (float component : {v.x, v.y, v.z}) {
        out += ' ';
        appendFloat(out, component);
    }
    out += '\n';
}

}  // namespace

// Starts from an empty mesh, whatever the caller passed in. The name serves only for messages, and
// lines with a keyword other than v, vn and f are skipped.
bool parseObj(const std::string& text, const std::string& name, PrototypeMesh& mesh, std::string& error) {
    mesh = PrototypeMesh();
    std::vector<Vec3f> normals;
    std::vector<Corner> corners;
    // Indices are kept as int32_t, so no list may grow past what one can count.
    constexpr size_t kMostElements = std::numeric_limits<int32_t>::max();
    std::istringstream lines(text);
    size_t lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        // Returns false so that a caller can report and leave in one statement.
        const auto fail = [&](const std::string& what) {
            error = name + ":" + std::to_string(lineNumber) + ": " + what;
            return false;
        };
        // Cuts off a comment; without a '#' the position is npos and the line stays whole.
        line = line.substr(0, line.find('#'));
        // Extraction by words also swallows the carriage return that a file with CRLF line ends
        // leaves on each line.
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword)) continue;
        if (keyword == "v") {
            Vec3f point{};
            if (!readVector(words, 3, 4, point)) return fail("a point needs three or four numbers");
            if (mesh.points.size() == kMostElements) return fail("too many points");
            mesh.points.push_back(point);
        } else if (keyword == "vn") {
            Vec3f normal{};
            if (!readVector(words, 3, 3, normal)) return fail("a normal needs three numbers");
            if (normals.size() == kMostElements) return fail("too many normals");
            normals.push_back(normal);
        } else if (keyword == "f") {
            int32_t size = 0;
            for (std::string word; words >> word; ++size) {
                Corner corner{};
                // The counts passed are those at this line, so a face can name only elements above
                // it, and negative indices count back from here.
                if (!readCorner(word, mesh.points.size(), normals.size(), corner))
                    return fail("\"" + word + "\" names no point or normal given before it");
                // This limit also keeps size within int32_t, as a face's corners are a part of all
                // corners.
                if (corners.size() == kMostElements) return fail("too many face corners");
                corners.push_back(corner);
                mesh.faceVertexPoints.push_back(corner.point);
            }
            if (size < 3) return fail("a face needs at least three corners");
            mesh.faceSizes.push_back(size);
        }
    }
    std::string reason;
    // The pairing waits for the last line because later points or normals change the counts it
    // compares. No single line is to blame for a mismatch, so the message has no line number.
    if (!pairNormals(normals, corners, mesh, reason)) {
        error = name + ": " + reason;
        return false;
    }
    return true;
}

bool readObj(const std::string& path, PrototypeMesh& mesh, std::string& error) {
    std::string why;
    const os::InputFile input = os::openInputFile(path.c_str(), kLargestPrototypeBytes, &why);
    if (!input.file) {
        error = path + ": " + why;
        return false;
    }
    // The size is within the budget, so the text is read whole in one allocation.
    std::string text(static_cast<size_t>(input.size), '\0');
    const size_t read = text.empty() ? 0 : std::fread(&text[0], 1, text.size(), input.file);
    // The error flag must be read before fclose, after which the stream may no longer be used.
    const bool failed = std::ferror(input.file) != 0;
    std::fclose(input.file);
    // A short read counts as failure even without an error flag; otherwise the NUL bytes left at
    // the end of the string would be parsed as text.
    if (failed || read != text.size()) {
        error = path + ": cannot read the whole file";
        return false;
    }
    return parseObj(text, path, mesh, error);
}

// Adds one mesh to the text. The same writer must be used for all the meshes of a file, in order,
// since the indices it writes depend on those before.
void ObjMeshWriter::append(const PrototypeMesh& mesh, std::string& out) {
    out += "o strand" + std::to_string(++meshes_) + "\n";
    for (const Vec3f& p : mesh.points) appendVector(out, "v", p);
    for (const Vec3f& n : mesh.normals) appendVector(out, "vn", n);
    const bool perPoint = !mesh.normals.empty() && mesh.normalDetail == AttributeHandle::kPerPoint;
    const bool perCorner = !mesh.normals.empty() && mesh.normalDetail == AttributeHandle::kPerFaceVertex;
    // Runs on through all the faces, as their corners lie end to end: after a face of 4, the next
    // one starts at corner 4.
    size_t corner = 0;
    for (int32_t size : mesh.faceSizes) {
        out += 'f';
        for (int32_t i = 0; i < size; ++i, ++corner) {
            const size_t point = static_cast<size_t>(mesh.faceVertexPoints[corner]);
            out += ' ' + std::to_string(pointBase_ + point);
            // A normal per point shares its point's offset, while a normal per face-vertex goes by
            // the running corner. The texture index stays empty, hence the two slashes.
            if (perPoint) out += "//" + std::to_string(normalBase_ + point);
            if (perCorner) out += "//" + std::to_string(normalBase_ + corner);
        }
        out += '\n';
    }
    // Moved on only after the faces are written, since they need the bases of their own mesh.
    // After a mesh of 8 points the next one's indices are 8 higher.
    pointBase_ += mesh.points.size();
    normalBase_ += mesh.normals.size();
}

// One writer serves all the meshes; a new one for each would restart the numbering and make later
// faces point into the first mesh.
std::string formatObj(const std::vector<PrototypeMesh>& meshes) {
    std::string out;
    ObjMeshWriter writer;
    for (const PrototypeMesh& mesh : meshes) writer.append(mesh, out);
    return out;
}
