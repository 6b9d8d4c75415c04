/*
 * Opens the plug-in, looks up its export and takes one deformer, undoing the load when a later
 * step fails. The finished object owns both the library handle and the deformer.
 */
#include "platform/hairsystem/ShaperLibrary.h"

namespace hairsystem {

std::unique_ptr<ShaperLibrary> ShaperLibrary::open(std::string& error, const char* fileName) {
    os::LibraryHandle library = os::openLibrary(fileName);
    if (library == nullptr) {
        error = std::string("cannot load ") + fileName + ": " + os::lastLibraryError();
        return nullptr;
    }
    auto getDeformer = reinterpret_cast<GetDeformerFunction>(os::findSymbol(library, "getDeformer"));
    if (getDeformer == nullptr) {
        error = std::string(fileName) + " has no getDeformer";
        // No ShaperLibrary exists yet whose destructor could close the handle, so each failure
        // after loading closes it here.
        os::closeLibrary(library);
        return nullptr;
    }
    zo::IDeformer* deformer = getDeformer();
    if (deformer == nullptr) {
        error = std::string(fileName) + " handed out no deformer";
        os::closeLibrary(library);
        return nullptr;
    }
    return std::unique_ptr<ShaperLibrary>(new ShaperLibrary(library, getDeformer, deformer));
}

ShaperLibrary::~ShaperLibrary() {
    // release runs code inside the plug-in, so it must come before the unload.
    deformer_->release();
    os::closeLibrary(library_);
}

}  // namespace hairsystem
