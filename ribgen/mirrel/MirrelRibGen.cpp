/*
 * Turns stored arguments and the host's frame state into one call of the cache plug-in's exporter.
 * ApplyArguments fills members that last from call to call; GenerateRib has Prepare read the host,
 * then loads the plug-in, fills its export context and starts the export. Once loading has been
 * tried, every way out goes through ReleaseExporter, which the destructor calls too. fileName runs
 * both ways: it goes in as the requested name and comes back as the exporter's, so a further
 * GenerateRib without new arguments starts from that one.
 */
#include "MirrelRibGen.h"

#include <cstring>

#include "../FileNameCleaning.h"
#include "../RIBGenContext.h"
#include "../RibContext_Impl.h"
#include "MirrelPassName.h"

namespace {

// Levels for ReportMessage. kRefused marks the requests Prepare turns down with a message; plug-in
// failures are reported at kProgress, like the dump text.
constexpr int kProgress = 0;
constexpr int kRefused = 2;

// The exporter is asked for no extra per-node RIB text.
constexpr const char* kExportText = "";

// The match is exact, case and spacing included: "float Ascii" is taken, "ascii" is not.
bool isArgument(const char* given, const char* plain, const char* typed) {
    return std::strcmp(given, plain) == 0 || std::strcmp(given, typed) == 0;
}

// A string parameter's value is the address of the string pointer; a missing one
// reads as empty.
std::string stringValue(RtPointer value) {
    const char* text = value != nullptr ? *static_cast<char**>(value) : nullptr;
    return text != nullptr ? text : "";
}

// Any value but 0.0 turns a flag on, a NaN included.
bool flagValue(RtPointer value) { return value != nullptr && *static_cast<RtFloat*>(value) != 0.0f; }

// The cast only satisfies the non-const token type; nobody may write through the result, which
// points at a literal.
RtToken token(const char* text) { return const_cast<RtToken>(text); }

}  // namespace

MirrelRibGen::MirrelRibGen(std::string cachePlugin) : cachePlugin(std::move(cachePlugin)) {}

MirrelRibGen::~MirrelRibGen() { ReleaseExporter(); }

// A setting that is not in the list keeps its value from an earlier call, and a later entry
// overrides an earlier one. RayTrace and DoExportToThisFile share one flag, so RayTrace 1 followed
// by DoExportToThisFile 0 leaves it off.
int MirrelRibGen::ApplyArguments(void*, int count, RtToken names[], RtPointer values[]) {
    for (int i = 0; i < count; ++i) {
        const char* name = names[i];
        const RtPointer value = values[i];
        // strcmp needs a real string, so a null name is passed over before any comparison.
        if (name == nullptr) continue;
        if (isArgument(name, "FileName", "string FileName")) {
            // Only the file name is cleaned; the project path and job name are kept as given.
            fileName = ribgen::sanitizeFileName(stringValue(value));
        } else if (isArgument(name, "ProjectPath", "string ProjectPath")) {
            projectPath = stringValue(value);
        } else if (isArgument(name, "JobName", "string JobName")) {
            jobName = stringValue(value);
        } else if (isArgument(name, "Ascii", "float Ascii")) {
            ascii = flagValue(value);
        } else if (isArgument(name, "Dump", "float Dump")) {
            dump = flagValue(value);
        } else if (isArgument(name, "IgnoreSurfaceShaders", "float IgnoreSurfaceShaders")) {
            ignoreSurfaceShaders = flagValue(value);
        } else if (isArgument(name, "IgnoreDisplacementShaders", "float IgnoreDisplacementShaders")) {
            ignoreDisplacementShaders = flagValue(value);
        } else if (isArgument(name, "RayTrace", "float RayTrace") ||
                   isArgument(name, "DoExportToThisFile", "float DoExportToThisFile")) {
            // Both names ask for the node to be seen by rays.
            rayTrace = flagValue(value);
        }
    }
    return 0;
}

int MirrelRibGen::Query(void*) { return 0; }

void MirrelRibGen::Notify(void*, void*) {}

// Copies the host's state into the members GenerateRib works from. False makes GenerateRib return
// -1 before the plug-in is loaded; a node without a name is refused silently, the other refusals
// leave a message.
bool MirrelRibGen::Prepare(RIBGenContext* context) {
    const char* name = context->GetObjectName();
    objectName = name != nullptr ? name : "";
    frame = context->GetFrame();
    if (objectName.empty()) return false;

    motionBlur = context->GetMotionBlur() != 0;
    context->GetShutter(&shutterOpen, &shutterClose);
    context->GetShutterSettings(&shutterAngle, &fps, &subframeMotion, &blurCamera, &shutterTiming, &shutterConfig);
    // Equal times mean no blur, whatever the frame's length turns the close time into.
    if (shutterOpen == shutterClose) motionBlur = false;
    // Without subframe motion the host's close time is replaced by one frame after the opening:
    // open 0.5 at 25 fps closes at 0.54. The sum is made in double and then rounded to float.
    if (subframeMotion == 0) {
        shutterClose = static_cast<RtFloat>(static_cast<double>(shutterOpen) + 1.0 / static_cast<double>(fps));
    }
    if (dump) {
        context->ReportMessage(kProgress,
                               "\nshutterOpen=%.5f shutterClose=%.5f shutterAngle=%.5f fps=%.5f, subframeMotion=%d, "
                               "blurCamera=%d, shutterTiming=%d, shutterConfig=%d",
                               shutterOpen, shutterClose, shutterAngle, fps, subframeMotion, blurCamera, shutterTiming,
                               shutterConfig);
    }

    RtBoolean decl = 0;
    context->GetRenderingPass(&renderingPass, &decl);
    // Tested before the file name, so a host that sets decl gets this message even when the name
    // is missing too.
    if (decl != 0) {
        context->ReportMessage(kRefused, ">>> MirrelRibGen: GetRenderingPass decl!=0.");
        return false;
    }
    if (fileName.empty()) {
        context->ReportMessage(kRefused, ">>> MirrelRibGen: must specify a filename to output to file.");
        return false;
    }
    time = static_cast<RtFloat>(frame) / fps;
    return true;
}

int MirrelRibGen::GenerateRib(RIBGenContext* context) {
    if (!Prepare(context)) return -1;
    if (dump) context->ReportMessage(kProgress, "\nStart RibExport MirrelRibGen");

    RtFloat matrix[16] = {};
    context->GetMatrix(matrix, kObjectMatrix);
    passName = mirrel::mirrelPassName(renderingPass);
    if (dump) context->ReportMessage(kProgress, "\npassname=%s", passName.c_str());

    // Attributes apply to the geometry that follows them in the stream, so this must come before
    // the export. The null token ends the variable argument list.
    if (rayTrace) {
        RtInt one = 1;
        context->Attribute(token("visibility"), token("int camera"), &one, token("int trace"), &one,
                           token("int photon"), &one, RtToken(nullptr));
    }

    // The plug-in is loaded anew for each call and closed before it returns, so no pointer
    // obtained from it may be kept in a member.
    exporterLibrary = os::openLibrary(cachePlugin.c_str());
    if (exporterLibrary == nullptr) {
        ReleaseExporter();
        context->ReportMessage(kProgress, ">>> %s: Cant Load %s", objectName.c_str(), cachePlugin.c_str());
        return -1;
    }
    // The casts check nothing: the function types in ExportContext.h must match the plug-in's real
    // signatures.
    auto getExportContext =
        reinterpret_cast<GetExportContextFunction>(os::findSymbol(exporterLibrary, mirrel::kGetExportContextName));
    auto exportToPrman =
        reinterpret_cast<ExportToPrmanFunction>(os::findSymbol(exporterLibrary, mirrel::kExportToPrmanName));
    if (getExportContext == nullptr || exportToPrman == nullptr) {
        ReleaseExporter();
        context->ReportMessage(kProgress, ">>> %s: Cant Find %s or %s", objectName.c_str(),
                               mirrel::kGetExportContextName, mirrel::kExportToPrmanName);
        return -1;
    }

    ExportContext* exportContext = getExportContext("");
    if (exportContext == nullptr) {
        // A plug-in that hands out no context cannot be told where to write.
        ReleaseExporter();
        context->ReportMessage(kProgress, ">>> %s: %s gave no export context", objectName.c_str(),
                               mirrel::kGetExportContextName);
        return -1;
    }
    // These settings must be in place before the export call, because its argument list carries
    // neither the output file nor its format, job, project or pass.
    exportContext->SetValue(mirrel::kProjectDirKey, projectPath.c_str());
    exportContext->SetValue(mirrel::kJobNameKey, jobName.c_str());
    exportContext->SetValue(mirrel::kOutputFileNameKey, fileName.c_str());
    exportContext->SetValue(mirrel::kOutputFormatKey, ascii ? "ascii" : "binary");
    exportContext->SetValue(mirrel::kPassNameKey, passName.c_str());

    // A local object: the exporter may use this pointer only until it returns.
    RibContext_Impl prman(context);
    // The frame comes back from seconds in single precision. Frame 12 at 24 fps gives 0.5 and then
    // 12 again; where the quotient is inexact, the result can miss the whole number by a rounding
    // error.
    const RtFloat frameValue = time * fps;
    const bool exported = exportToPrman(&prman, objectName.c_str(), frameValue, motionBlur, shutterOpen, shutterClose,
                                        fps, matrix, kExportText);
    // A failed export leaves fileName as it was, since the exporter's name is read only after
    // success.
    if (!exported) {
        ReleaseExporter();
        context->ReportMessage(kProgress, ">>> ExportMlNode FAILED!!!");
        return -1;
    }
    // Copied before the plug-in, which owns the text, is unloaded.
    if (const char* finalName = exportContext->GetValue(mirrel::kOutputFileNameKey)) fileName = finalName;
    ReleaseExporter();
    return 1;
}

// The handle doubles as the "loaded" mark: it is cleared at the end, so a second call, or the
// destructor after GenerateRib, returns at once.
void MirrelRibGen::ReleaseExporter() {
    if (exporterLibrary == nullptr) return;
    // The states are freed by the plug-in's own function, so this has to happen before the library
    // is closed.
    auto freeState = reinterpret_cast<FreeCacheFrameOpenStateFunction>(
        os::findSymbol(exporterLibrary, mirrel::kFreeCacheFrameOpenStateName));
    if (freeState != nullptr) {
        for (void* state : frameStates) freeState(state);
        frameStates.clear();
    }
    os::closeLibrary(exporterLibrary);
    exporterLibrary = nullptr;
}
