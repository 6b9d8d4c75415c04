// Export markers of the two Maya API stand-in libraries: each exports its own classes
// and imports the other's.
#pragma once

#if defined(_WIN32)
#define MAYA_API_EXPORT __declspec(dllexport)
#define MAYA_API_IMPORT __declspec(dllimport)
#else
#define MAYA_API_EXPORT __attribute__((visibility("default")))
#define MAYA_API_IMPORT __attribute__((visibility("default")))
#endif

#if defined(MAYA_BUILDING_FOUNDATION)
#define FOUNDATION_API MAYA_API_EXPORT
#else
#define FOUNDATION_API MAYA_API_IMPORT
#endif

#if defined(MAYA_BUILDING_OPENMAYA)
#define OPENMAYA_API MAYA_API_EXPORT
#else
#define OPENMAYA_API MAYA_API_IMPORT
#endif
