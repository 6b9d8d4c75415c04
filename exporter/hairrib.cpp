// hairrib: turns one hair file into one ASCII RIB file through the bridge library.
#include <cstdio>
#include <string>

#include "HairRender.h"
#include "IPrman.h"
#include "ModuleLoader.h"
#include "OutputLossWatch.h"
#include "os/Platform.h"

namespace {

// RIB parameter lists carry a string as the address of a string pointer.
void setRibOption(IPrman* ri, const char* token, const char* value) {
    char name[] = "rib";
    std::string tokenText(token), valueText(value);
    char* valuePointer = &valueText[0];
    ri->Option(name, &tokenText[0], static_cast<RtPointer>(&valuePointer), RI_NULL);
}

// The bridge passes each call on to a renderer library, which reports a file it could
// not open or write to its installed error handler, not to the caller of End. The
// handler is installed in that library, found through the bridge that loaded it: a run
// whose RIB was lost must not end as a success.
using ErrorHandlerCall = RtVoid (*)(RtErrorHandler);

void watchRendererErrors(const ModuleLoader& bridge) {
    if (auto install = reinterpret_cast<ErrorHandlerCall>(os::findSymbol(bridge.handle, "RiErrorHandler")))
        install(output_loss_watch::handler);
}

}  // namespace

int main(int argc, char** argv) {
    std::printf("%d\n", 4);
    // The line comes first even when the messages share its destination.
    std::fflush(stdout);
    if (argc < 2) {
        std::fprintf(stderr, "Dez: usage: hairrib hair-file [rib-file]\n");
        return 1;
    }
    const char* hairFile = argv[1];
    std::string output = std::string(hairFile) + ".rib";
    if (argc >= 3) output = argv[2];

    HairRender hair;
    if (!hair.Load(hairFile)) {
        std::fprintf(stderr, "Dez: Loading %s failed\n", hairFile);
        return 0;
    }
    std::fprintf(stderr, "Dez: Loading succesed\n");

    ModuleLoader bridge;
    bridge.Open("IPrman.dll", "getIPrman");
    if (bridge.entry == nullptr) return -1;
    IPrman* ri = bridge.entry();
    if (ri == nullptr) {
        std::fprintf(stderr, "Dez: %s gave no interface\n", bridge.moduleName.c_str());
        return -1;
    }
    watchRendererErrors(bridge);
    // Chunks that GenRIB hands over as procedurals land in the file at once.
    ri->expandProcedurals = true;
    ri->Begin(&output[0]);
    setRibOption(ri, "format", "ascii");
    setRibOption(ri, "compression", "none");
    hair.GenRIB(ri);
    ri->End();
    if (output_loss_watch::outputLost()) {
        std::fprintf(stderr, "Dez: Cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
