/*
 * A loadable plug-in that notes what it is called with and exports nothing itself. Its entry
 * points copy their arguments into one global state, and a test obtains the address of that state
 * to read the records and to choose the result and final file name. A generator first asks for the
 * export context and fills in its settings, then calls ExportToPrman, which sends a few fixed
 * calls back through the interface it was given. The state lasts as long as the library stays
 * loaded, so whatever isn't reset carries over.
 */
#include "RecordingExporter.h"

#include <cstring>

#include "mirrel/ExportContext.h"
#include "os/Platform.h"

using ribgen_test::RecordingExporterState;

namespace {

RecordingExporterState state;

// Each setting is kept twice: settings lists every SetValue in order, repeats included, while
// values holds the latest one for each key.
class RecordingExportContext final : public ExportContext {
  public:
    const char* GetName() override { return "recording"; }
    // Leaves the settings log alone, so a test can still see what was set before the clear.
    void Clear() override { state.values.clear(); }
    bool HasValue(const char* key) override { return state.values.count(key) != 0; }
    const char* GetValue(const char* key) override {
        // Uses find because operator[] would add the missing key, and HasValue would then report
        // it as present.
        auto found = state.values.find(key);
        return found != state.values.end() ? found->second.c_str() : nullptr;
    }
    void SetValue(const char* key, const char* value) override {
        state.settings.emplace_back(key, value);
        state.values[key] = value;
    }
};

RecordingExportContext exportContext;

}  // namespace

HAIR_EXPORT RecordingExporterState* recordingExporterState() { return &state; }

// The matrix and names are recorded even when the answer is failure, but bound is written only on
// success.
HAIR_EXPORT bool HairExport(const char* objectName, const char* fileName, const char* passName, RtFloat* matrix,
                            int motionBlur, double frame, double shutterOpen, double shutterClose, double openFrame,
                            double closeFrame, RtFloat* bound) {
    ribgen_test::HairExportCall call{objectName, fileName,    passName,     {},        motionBlur,
                                     frame,      shutterOpen, shutterClose, openFrame, closeFrame};
    std::memcpy(call.matrix, matrix, sizeof call.matrix);
    state.hairExports.push_back(call);
    if (state.result) std::memcpy(bound, state.bound, sizeof state.bound);
    return state.result;
}

HAIR_EXPORT ExportContext* getExportContextForRibGen(const char* name) {
    state.contextNames.push_back(name);
    return &exportContext;
}

HAIR_EXPORT bool ExportToPrman(IPrman* prman, const char* objectName, double frame, bool motionBlur, double shutterOpen,
                               double shutterClose, double fps, RtFloat* matrix, const char* text) {
    ribgen_test::CacheExportCall call{objectName, frame, motionBlur, shutterOpen, shutterClose, fps, {}, text};
    std::memcpy(call.matrix, matrix, sizeof call.matrix);
    state.cacheExports.push_back(call);
    // Something through each form the adapter carries, to show where it lands.
    char* name = const_cast<char*>(objectName);
    prman->AttributeBegin();
    // The string value is passed as the address of a char pointer, and the closing null is cast to
    // RtToken so that it has pointer width in a variadic call.
    prman->Attribute(const_cast<RtToken>("identifier"), const_cast<RtToken>("string name"), &name, RtToken(nullptr));
    prman->ArchiveRecord(const_cast<RtToken>("comment"), "100% cached");
    prman->AttributeEnd();
    // Goes through SetValue, so the new name replaces the generator's in the values and can be
    // read back by the next generation.
    if (state.result && !state.finalName.empty()) exportContext.SetValue("OUTPUTFILENAME", state.finalName.c_str());
    return state.result;
}

// Ignores its argument, as no state is allocated here that would need to be freed.
HAIR_EXPORT void FreeCacheFrameOpenState(void*) {}
