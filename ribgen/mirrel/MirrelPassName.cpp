/*
 * Maps rendering-pass codes to string literals, so the caller never frees the result and can
 * assign it to a std::string unchecked: even an unlisted code gives a non-null pointer.
 */
#include "MirrelPassName.h"

#include "../RIBGenContext.h"

namespace mirrel {

const char* mirrelPassName(int pass) {
    switch (pass) {
        case kPassInvalid:
            return "invalid";
        case kPassTraverseOnly:
            return "TraverseOnly";
        case kPassFinal:
            return "final";
        case kPassShadow:
            return "shadow";
        case kPassReflection:
            return "reflection";
        case kPassEnvironment:
            return "environment";
        case kPassArchive:
            return "archive";
        default:
            return "";
    }
}

}  // namespace mirrel
