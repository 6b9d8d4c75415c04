/*
 * Makes paths that hold just their end node, and keeps the one probe state through which
 * path_lookup_probe counts and overrides lookups.
 */
#include "MDagPath.h"

#include "PathLookupProbe.h"

namespace {

struct ProbeState {
    int calls = 0;
    bool forced = false;
    MStatus forcedStatus;
};

ProbeState& probe() {
    static ProbeState state;
    return state;
}

}  // namespace

MDagPath::MDagPath() = default;

bool MDagPath::isValid() const { return !node_.isNull(); }
MObject MDagPath::node() const { return node_; }

// Failed calls count too. On failure path keeps its earlier node; a forced success with a null
// node leaves path invalid.
MStatus MDagPath::getAPathTo(const MObject& node, MDagPath& path) {
    ProbeState& state = probe();
    ++state.calls;
    const MStatus status =
        state.forced ? state.forcedStatus : (node.isNull() ? MStatus(MStatus::kInvalidParameter) : MStatus());
    if (status) path.node_ = node;
    return status;
}

namespace path_lookup_probe {

int callCount() { return probe().calls; }

void forceStatus(MStatus status) {
    probe().forced = true;
    probe().forcedStatus = status;
}

void reset() { probe() = ProbeState(); }

}  // namespace path_lookup_probe
