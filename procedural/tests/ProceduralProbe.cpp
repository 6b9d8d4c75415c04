// Drives a copy of corvaneDSO as a renderer would, one command per argument, in a
// process of its own (the procedural keeps its bridge for the life of the process):
//   convert:TEXT      ConvertParameters(TEXT); prints whether it gave an object
//   convert-null      ConvertParameters(null)
//   subdivide:N       Subdivide of the N-th converted object (null stays null)
//   free:N            Free of the N-th converted object
//   subdivide-null, free-null
//   install:PATH      copies a file into the procedural's folder (a bridge appearing)
//   counts            which counting bridge is loaded and what it was called with
//   threads:TEXT:N    N threads convert TEXT at once, then everything is freed
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "os/Platform.h"

namespace {

using Convert = void* (*)(char*);
using Subdivide = void (*)(void*, float);
using Free = void (*)(void*);

Convert convert;
Subdivide subdivide;
Free release;
std::filesystem::path folder;

// Asks the bridge the procedural loaded for its counts; one it did not load stays
// unloaded.
void counts(const char* bridge) {
    const std::string file = (folder / (std::string(bridge) + ".dll")).string();
    if (!os::isLibraryLoaded(file.c_str())) {
        std::printf("%s: not loaded\n", bridge);
        return;
    }
    os::LibraryHandle handle = os::openLibrary(file.c_str());
    const auto calls = reinterpret_cast<int (*)()>(os::findSymbol(handle, "countedCalls"));
    const auto curves = reinterpret_cast<int (*)()>(os::findSymbol(handle, "countedCurves"));
    if (!calls || !curves) {
        std::printf("%s: no counts: %s\n", bridge, os::lastLibraryError().c_str());
        os::closeLibrary(handle);
        return;
    }
    std::printf("%s: calls %s, curves %d\n", bridge, calls() > 0 ? "some" : "none", curves());
    os::closeLibrary(handle);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    folder = argv[1];
    os::LibraryHandle library = os::openLibrary((folder / "corvaneDSO.dll").string().c_str());
    if (!library) {
        std::printf("cannot load: %s\n", os::lastLibraryError().c_str());
        return 2;
    }
    convert = reinterpret_cast<Convert>(os::findSymbol(library, "ConvertParameters"));
    subdivide = reinterpret_cast<Subdivide>(os::findSymbol(library, "Subdivide"));
    release = reinterpret_cast<Free>(os::findSymbol(library, "Free"));
    if (!convert || !subdivide || !release) return 2;
    std::vector<void*> objects;
    for (int i = 2; i < argc; ++i) {
        const std::string command = argv[i];
        std::string argument = command.substr(command.find(':') + 1);
        if (command.rfind("convert:", 0) == 0 || command == "convert-null") {
            void* object = convert(command == "convert-null" ? nullptr : argument.data());
            std::printf("convert %zu: %s\n", objects.size(), object ? "object" : "null");
            objects.push_back(object);
        } else if (command.rfind("subdivide:", 0) == 0) {
            subdivide(objects.at(std::stoul(argument)), 1.0f);
        } else if (command.rfind("free:", 0) == 0) {
            release(objects.at(std::stoul(argument)));
        } else if (command == "subdivide-null") {
            subdivide(nullptr, 1.0f);
        } else if (command == "free-null") {
            release(nullptr);
        } else if (command.rfind("install:", 0) == 0) {
            const std::filesystem::path from(argument);
            std::filesystem::copy_file(from, folder / from.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        } else if (command == "counts") {
            counts("IPrmanDSO");
            counts("IPrmanRMS");
        } else if (command.rfind("threads:", 0) == 0) {
            const std::size_t colon = argument.rfind(':');
            std::string text = argument.substr(0, colon);
            std::vector<void*> made(std::stoul(argument.substr(colon + 1)));
            std::vector<std::thread> threads;
            for (void*& object : made)
                threads.emplace_back([&object, text]() mutable { object = convert(text.data()); });
            for (std::thread& t : threads) t.join();
            std::size_t objectsMade = 0;
            for (void* object : made) {
                objectsMade += object != nullptr;
                release(object);
            }
            std::printf("threads: %zu objects\n", objectsMade);
        } else {
            std::printf("unknown command %s\n", command.c_str());
            return 2;
        }
        std::fflush(stdout);
    }
    return 0;
}
