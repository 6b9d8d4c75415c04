// A deformer's per-prototype state, handed to the host and ended by its own release.
#pragma once

namespace zo {

struct IShape {
    virtual void release() = 0;
};

}  // namespace zo
