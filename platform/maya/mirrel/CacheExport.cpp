// The cache plug-in's exports as the cache-node RIB generator calls them: the export
// context, the export of a node through an IPrman, and the release of cache-frame
// states.
#include <cmath>
#include <cstdio>
#include <string>

#include "CacheExportContext.h"
#include "FrameFileName.h"
#include "os/Platform.h"

namespace {

using mirrel_maya::exportContext;

// The Ri types take non-const text, so literals need this cast; the receiver must not write to it.
RtToken token(const char* text) { return const_cast<RtToken>(text); }

// A cache frame held open between calls; the stand-in keeps only its number.
struct CacheFrameOpenState {
    long frame;
};

// The cached node: a cube of half-size 0.5 that moves 0.1 along x per frame.
void emitCubeAt(IPrman* prman, double frameTime) {
    static RtInt faceSizes[6] = {4, 4, 4, 4, 4, 4};
    static RtInt corners[24] = {0, 1, 3, 2, 4, 6, 7, 5, 0, 4, 5, 1, 2, 3, 7, 6, 0, 2, 6, 4, 1, 5, 7, 3};
    const float shift = static_cast<float>(0.1 * frameTime);
    RtFloat points[24];
    // Bits 0, 1 and 2 of a corner's number choose the high side in x, y and z: corner 5 is (0.5 +
    // shift, -0.5, 0.5). The corners table relies on this numbering; its first face, 0 1 3 2, is
    // the side at z = -0.5.
    for (int c = 0; c < 8; ++c) {
        points[3 * c] = ((c & 1) ? 0.5f : -0.5f) + shift;
        points[3 * c + 1] = (c & 2) ? 0.5f : -0.5f;
        points[3 * c + 2] = (c & 4) ? 0.5f : -0.5f;
    }
    RtToken tokens[] = {token("P")};
    RtPointer values[] = {points};
    prman->PointsPolygonsV(6, faceSizes, corners, 1, tokens, values);
}

}  // namespace

// Sets the name alone; values from an earlier export stay until the caller overwrites or clears
// them.
HAIR_EXPORT ExportContext* getExportContextForRibGen(const char* name) {
    exportContext().name = name != nullptr ? name : "";
    return &exportContext();
}

// The caller must store OUTPUTFILENAME in the context first. Bad input is refused before the first
// call on prman, so a refusal leaves no open attribute block behind.
HAIR_EXPORT bool ExportToPrman(IPrman* prman, const char* objectName, double frame, bool motionBlur, double shutterOpen,
                               double shutterClose, double fps, RtFloat* matrix, const char*) {
    const std::string output = exportContext().valueOf("OUTPUTFILENAME");
    if (prman == nullptr || objectName == nullptr || *objectName == '\0' || output.empty()) {
        std::fprintf(stderr, "mirrelMaya: ExportToPrman needs a node name and an output file name\n");
        return false;
    }
    // Rounded for the file name only: frame 12.4 is written under 0012, while the cube's position
    // uses 12.4 itself.
    const std::string finalName = mirrel_maya::frameFileName(output, std::lround(frame));
    char* name = const_cast<char*>(objectName);

    prman->AttributeBegin();
    const std::string record = "cache " + std::string(objectName) + ": " + output + " -> " + finalName + " (" +
                               exportContext().valueOf("OUTPUTFORMAT") + ", pass " +
                               exportContext().valueOf("PASSNAME") + ")";
    prman->ArchiveRecord(token("comment"), record.c_str());
    // A string parameter is passed as an array of char pointers, hence the address of name. The
    // terminator is a typed null because a variadic call would not convert a plain 0 to a pointer.
    prman->Attribute(token("identifier"), token("string name"), &name, RtToken(nullptr));
    if (matrix != nullptr) prman->ConcatTransform(reinterpret_cast<RtFloat(*)[4]>(matrix));
    if (motionBlur) {
        RtFloat times[2] = {static_cast<RtFloat>(shutterOpen), static_cast<RtFloat>(shutterClose)};
        prman->MotionBeginV(2, times);
        // Shutter times are offsets in seconds, so fps turns them into frames: frame 10 with a
        // close of 0.02 at 24 fps samples 10.48. Two times were announced, so two cubes must
        // follow.
        emitCubeAt(prman, frame + shutterOpen * fps);
        emitCubeAt(prman, frame + shutterClose * fps);
        prman->MotionEnd();
    } else {
        emitCubeAt(prman, frame);
    }
    prman->AttributeEnd();

    // The caller learns the name actually used by reading this key back.
    exportContext().SetValue("OUTPUTFILENAME", finalName.c_str());
    return true;
}

HAIR_EXPORT void* CreateCacheFrameOpenState(long frame) { return new CacheFrameOpenState{frame}; }

// Restores the real type, which delete needs, and accepts null. States must come back here so that
// the plug-in frees what it allocated.
HAIR_EXPORT void FreeCacheFrameOpenState(void* state) { delete static_cast<CacheFrameOpenState*>(state); }
