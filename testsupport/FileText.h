// What a test reads back from a file its program wrote.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace test_support {

// The whole file, byte for byte; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace test_support
