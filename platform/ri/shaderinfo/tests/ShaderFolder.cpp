/*
 * Gives each test a scratch folder of its own under the system's temporary folder, emptied on
 * construction and deleted on destruction.
 */
#include "ShaderFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

ShaderFolder::ShaderFolder() {
    // There is a current test only while one runs, so a ShaderFolder must not be built outside a
    // test.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    // Parameterised tests have slashes in their names, which would otherwise nest folders.
    for (char& c : name)
        if (c == '/') c = '_';
    root_ = std::filesystem::temp_directory_path() / ("slo-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
}

ShaderFolder::~ShaderFolder() {
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string ShaderFolder::write(const std::string& relativePath, const std::string& source) const {
    const std::filesystem::path file = root_ / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << source;
    return file.string();
}
