// HairRender: one groom read from a HAIR file, emitted as RenderMan curves.
#pragma once

#include <memory>
#include <string>

#include "os/Platform.h"
#include "ritypes.h"

struct IPrman;

namespace hair {
struct HairData;
}

class HAIR_EXPORT_CPP HairRender {
  public:
    HairRender();
    // Not virtual: objects are destroyed only as the type they were made as.
    ~HairRender();

    // A new object owned by the caller until it hands it back through release().
    static HairRender* creator();
    // Frees an object made by creator(); the pointer is dead afterwards.
    void release();

    // Reads the HAIR file at path, replacing what was loaded before. False, and
    // nothing loaded, when the file is missing or breaks the format in any way.
    bool Load(const char* path);
    // Why the last Load returned false, in one line without the path ("no HAIR
    // signature", "is a directory", "cannot allocate memory ..."); empty after a Load
    // that succeeded or before any. Valid until the next Load or the object's end.
    const char* LoadError() const;

    // The number of strands loaded; 0 when nothing is.
    unsigned StrandCount() const;
    // The box around every curve GenRIB emits, widths included: the bound of a
    // procedural that holds the whole groom, as [x0 x1 y0 y1 z0 z1]. False when nothing
    // is loaded or no strand has the two points a curve needs.
    bool Bound(RtBound bound) const;

    // Emits the loaded hair through ri: one attribute block of catmull-rom cubic
    // curves through every point, in procedurals of bounded chunks. False, emitting
    // nothing, when nothing is loaded or ri is null.
    bool GenRIB(IPrman* ri);

  private:
    // Shared with the chunks a renderer may still hold after this object is gone.
    std::shared_ptr<const hair::HairData> hair_;
    std::string loadError_;
};
