// Maya's shared evaluation context, its null object and its DAG path lookup, reached
// through function calls rather than by binding to the Maya libraries' data directly.
// The functions keep C++ linkage, so they are exported under the platform's decorated
// names for these signatures.
#pragma once

#include "MDGContext.h"
#include "MDagPath.h"
#include "MObject.h"

#if defined(_WIN32)
#if defined(ZODELAYMAYA_BUILDING)
#define ZODELAYMAYA_API __declspec(dllexport)
#else
#define ZODELAYMAYA_API __declspec(dllimport)
#endif
#else
#define ZODELAYMAYA_API __attribute__((visibility("default")))
#endif

// MDGContext::fsNormal itself.
ZODELAYMAYA_API MDGContext& MDGContext_fsNormal();
// MObject::kNullObj itself. Read-only: the null object is shared by everyone.
ZODELAYMAYA_API const MObject& MObject_kNullObject();
// Fills `path` through MDagPath::getAPathTo; true exactly when its status converts to true.
ZODELAYMAYA_API bool MDagPath_to(MObject& node, MDagPath& path);
