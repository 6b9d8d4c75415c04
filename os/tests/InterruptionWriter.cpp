// A writer for the Windows interruption test: it records a file through a library that
// is freed again (as a bridge is), starts writing its output through a file replacement,
// says it is ready and waits to be interrupted.
// InterruptionWriter OUTPUT READY-FILE PROBE-LIBRARY
#include <windows.h>

#include <cstdio>

#include "os/FileReplacement.h"
#include "os/Platform.h"

int main(int argc, char** argv) {
    if (argc != 4) return 1;
    const std::string output = argv[1];
    // Started in a process group of its own, which leaves Ctrl-C ignored: a writer
    // takes it as a program does by default.
    SetConsoleCtrlHandler(nullptr, FALSE);

    const std::string recorded = output + ".recorded-by-library";
    std::fclose(std::fopen(recorded.c_str(), "wb"));
    const os::LibraryHandle probe = os::openLibraryFile(argv[3]);
    using Record = int (*)(const char*);
    const auto record = probe ? reinterpret_cast<Record>(os::findSymbol(probe, "recordForRemovalOnInterruption")) : nullptr;
    if (!record || record(recorded.c_str()) < 0) return 1;
    os::closeLibrary(probe);

    os::FileReplacement file;
    if (!file.begin(output, nullptr)) return 1;
    std::FILE* out = file.openForWriting();
    if (!out) return 1;
    std::fputs("WorldBegin\n", out);
    std::fflush(out);
    std::fclose(std::fopen(argv[2], "wb"));
    Sleep(30000);
    return 3;
}
