// The hair plug-in's export the hair RIB generator calls once per generation: it writes
// the node's hair into the named hair file and fills the hair's bound.
#include <cstdio>
#include <string>

#include "HairFileWriter.h"
#include "NodeGroom.h"
#include "os/Platform.h"

// Which pass, frame and shutter the hair is for changes nothing here: the stand-in's
// hair does not move.
HAIR_EXPORT bool HairExport(const char* objectName, const char* fileName, const char*, RtFloat* matrix, int, double,
                            double, double, double, double, RtFloat* bound) {
    if (objectName == nullptr || *objectName == '\0' || fileName == nullptr || matrix == nullptr || bound == nullptr) {
        std::fprintf(stderr, "corvaneMaya: HairExport needs a node name, a file name, a matrix and a bound\n");
        return false;
    }
    const hair::HairData hair = corvane_maya::growNodeGroom(objectName, matrix);
    std::string error;
    if (!hair::writeHairFile(fileName, hair, error)) {
        std::fprintf(stderr, "corvaneMaya: %s\n", error.c_str());
        return false;
    }
    return corvane_maya::boundOfHair(hair, bound);
}
