// The data of the DynamicLoad procedural the hair generator hands the host: the two
// strings of a DynamicLoad procedural, the library and its parameter string, as the
// renderer's built-in DynamicLoad reads them.
#pragma once

#include <string>

#include "ritypes.h"

namespace corvane {

constexpr const char* kHairProceduralLibrary = "corvaneDSO.dll";
// The parameter string's buffer; a name must fit with its terminating NUL.
constexpr size_t kParameterBufferSize = 4096;

struct ProceduralData {
    char* library;
    char* parameters;
};

// Whether a hair file name fits the parameter string's buffer.
inline bool fitsParameterBuffer(const std::string& fileName) { return fileName.size() < kParameterBufferSize; }

// A heap record naming the hair procedural with `fileName`, which must fit the
// parameter buffer. The host owns it from the procedural call on.
ProceduralData* newProceduralData(const std::string& fileName);
// The record's free function: frees the library name, then the parameter string, then
// the record.
RtVoid freeProceduralData(RtPointer data);

}  // namespace corvane
