// Feeds arbitrary bytes to the HAIR loader, which reads from a file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "HairRender.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/hair_loader_fuzzer_" + std::to_string(getpid()) + ".hair";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    HairRender* hair = HairRender::creator();
    hair->Load(path.c_str());
    hair->release();
    return 0;
}
