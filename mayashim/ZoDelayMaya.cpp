/*
 * Each function is a single forward to Maya's own object or lookup, without state.
 */
#include "ZoDelayMaya.h"

MDGContext& MDGContext_fsNormal() { return MDGContext::fsNormal; }

const MObject& MObject_kNullObject() { return MObject::kNullObj; }

bool MDagPath_to(MObject& node, MDagPath& path) { return static_cast<bool>(MDagPath::getAPathTo(node, path)); }
