/*
 * Allocates and frees the record that travels with the DynamicLoad procedural. Both strings are
 * arrays of their own, so each new[] here needs its delete[] in the free function.
 */
#include "ProceduralData.h"

#include <cstring>

namespace corvane {

ProceduralData* newProceduralData(const std::string& fileName) {
    auto* record = new ProceduralData;
    record->library = new char[std::strlen(kHairProceduralLibrary) + 1];
    std::strcpy(record->library, kHairProceduralLibrary);
    record->parameters = new char[kParameterBufferSize]();
    // std::string::copy writes no NUL; the zeroed buffer and the 4095-character cap supply it.
    fileName.copy(record->parameters, kParameterBufferSize - 1);
    return record;
}

RtVoid freeProceduralData(RtPointer data) {
    auto* record = static_cast<ProceduralData*>(data);
    if (record == nullptr) return;
    delete[] record->library;
    delete[] record->parameters;
    delete record;
}

}  // namespace corvane
