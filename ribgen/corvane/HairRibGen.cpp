/*
 * Has a plug-in, loaded at run time, write the node's hair to a file, then gives the host a
 * dynamic-load procedural made from that file's name. ApplyArguments must have supplied the name
 * before GenerateRib runs. GenerateRib returns 1 on success, 0 when there is nothing to do, and -1
 * after reporting a failure.
 */
#include "HairRibGen.h"

#include <cstring>

#include "../FileNameCleaning.h"
#include "../RIBGenContext.h"
#include "HairPassName.h"
#include "ProceduralData.h"
#include "os/Platform.h"

namespace {

constexpr int kProgress = 0;
constexpr int kRefused = 2;

// Accepts the bare name and the form with an inline type; the match is exact, including case.
bool isFileNameToken(const char* name) {
    return std::strcmp(name, "FileName") == 0 || std::strcmp(name, "string FileName") == 0;
}

}  // namespace

HairRibGen::HairRibGen(std::string hairPlugin) : hairPlugin(std::move(hairPlugin)) {}

int HairRibGen::ApplyArguments(void*, int count, RtToken names[], RtPointer values[]) {
    int notTaken = 0;
    for (int i = 0; i < count; ++i) {
        if (names[i] != nullptr && isFileNameToken(names[i])) {
            // A string parameter's value is the address of the string pointer. A missing
            // string leaves no name, which GenerateRib then refuses.
            const char* text = values[i] != nullptr ? *static_cast<char**>(values[i]) : nullptr;
            fileName = ribgen::sanitizeFileName(text != nullptr ? text : "");
        } else {
            // Counts what was not recognised: three parameters with one file name among them
            // return 2.
            ++notTaken;
        }
    }
    return notTaken;
}

int HairRibGen::Query(void*) { return 0; }

void HairRibGen::Notify(void*, void*) {}

int HairRibGen::GenerateRib(RIBGenContext* context) {
    const char* name = context->GetObjectName();
    objectName = name != nullptr ? name : "";
    const RtInt frame = context->GetFrame();
    if (objectName.empty()) return 0;

    motionBlur = context->GetMotionBlur() != 0;
    RtFloat shutterOpen = 0.0f, shutterClose = 0.0f;
    context->GetShutter(&shutterOpen, &shutterClose);
    // A shutter that opens and closes at the same moment leaves no interval to blur over, whatever
    // the host's flag says.
    if (shutterOpen == shutterClose) motionBlur = false;

    RtFloat shutterAngle = 0.0f, fps = 0.0f;
    RtBoolean subframeMotion = 0, blurCamera = 0;
    RtInt shutterTiming = 0, shutterConfig = 0;
    context->GetShutterSettings(&shutterAngle, &fps, &subframeMotion, &blurCamera, &shutterTiming, &shutterConfig);
    context->ReportMessage(kProgress, "\nhair ribgen: useMotionBlur=%d shutterOpen=%f shutterClose = %f",
                           motionBlur ? 1 : 0, shutterOpen, shutterClose);
    context->ReportMessage(kProgress,
                           "\nhair ribgen: shutterAngle=%f fps=%f subframeMotion = %d, blurCamera = %d "
                           "shutterTiming=%d shutterConfig=%d",
                           shutterAngle, fps, subframeMotion, blurCamera, shutterTiming, shutterConfig);

    // Frames from the host's own times, in single precision; the times are then
    // adjusted in double precision and kept as floats.
    const RtFloat openFrame = shutterOpen * fps;
    RtFloat closeFrame = shutterClose * fps;
    // Comes after openFrame is computed, so the small shift moves the time but not the frame
    // number.
    shutterOpen = static_cast<RtFloat>(static_cast<double>(shutterOpen) - 0.0001);
    // Without subframe motion the interval becomes one whole frame. At 24 fps, an opening of 1.0
    // gives openFrame 24, a shifted opening of 0.9999, a closing of about 1.04157 and closeFrame
    // 25.
    if (!subframeMotion) {
        shutterClose = static_cast<RtFloat>(static_cast<double>(shutterOpen) + 1.0 / static_cast<double>(fps));
        closeFrame = openFrame + 1.0f;
    }

    int pass = kPassInvalid;
    RtBoolean decl = 0;
    context->GetRenderingPass(&pass, &decl);
    // Leaves before any message about a missing name and before the plug-in is loaded.
    if (decl != 0) return 0;
    const char* passName = corvane::hairPassName(pass);

    if (fileName.empty()) {
        context->ReportMessage(kRefused, "HairRibGen: must specify a filename to output to file.");
        return -1;
    }
    // Keeps the passes' files apart: "hair" stays "hair" for the final pass and becomes
    // "hair.shadow" for the shadow pass.
    if (pass != kPassFinal) fileName += std::string(".") + passName;
    // The renderer reads the name from a fixed buffer: a name cut short there would
    // point it at another file.
    if (!corvane::fitsParameterBuffer(fileName)) {
        context->ReportMessage(kRefused,
                               "HairRibGen: file name of %zu characters does not fit the %zu-byte parameter "
                               "string.",
                               fileName.size(), corvane::kParameterBufferSize);
        return -1;
    }

    RtFloat matrix[16] = {};
    context->GetMatrix(matrix, kObjectMatrix);

    os::LibraryHandle plugin = os::openLibrary(hairPlugin.c_str());
    if (plugin == nullptr) {
        context->ReportMessage(kProgress, "\nCant Load RoroRuvo.mll");
        return -1;
    }
    // From here on each path has to close the library, and hairExport may be called only while it
    // is open.
    auto hairExport = reinterpret_cast<HairExportFunction>(os::findSymbol(plugin, corvane::kHairExportName));
    if (hairExport == nullptr) {
        os::closeLibrary(plugin);
        context->ReportMessage(kProgress, "\nCant Find HairExport");
        return -1;
    }
    RtBound bound = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const bool exported =
        hairExport(objectName.c_str(), fileName.c_str(), passName, matrix, motionBlur ? 1 : 0,
                   static_cast<double>(frame), shutterOpen, shutterClose, openFrame, closeFrame, bound);
    // The results are already in bound and exported, both local, so the plug-in is no longer
    // needed, even on failure.
    os::closeLibrary(plugin);
    if (!exported) {
        context->ReportMessage(kProgress, "\nError then execute HairExport");
        return -1;
    }

    // Made only once the export has succeeded, so the failure paths above have nothing to free.
    corvane::ProceduralData* data = corvane::newProceduralData(fileName);
    // Passes data to the host along with the function that frees it; it must not be freed or used
    // here afterwards.
    context->Procedural(data, bound, context->GetProcSubdivFunction(kHostDynamicLoad), corvane::freeProceduralData);
    context->ReportMessage(kProgress,
                           "\nHair Ribgen for %s successful: pass=%s frame=%d shutterOpen = %f, shutterClose = %f",
                           objectName.c_str(), passName, frame, shutterOpen, shutterClose);
    return 1;
}
