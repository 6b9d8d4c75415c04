// A scratch folder of shader sources for one test, removed afterwards.
#pragma once

#include <filesystem>
#include <string>

class ShaderFolder {
  public:
    ShaderFolder();
    ~ShaderFolder();
    ShaderFolder(const ShaderFolder&) = delete;
    ShaderFolder& operator=(const ShaderFolder&) = delete;

    // Writes `source` to folder/relativePath and returns the full path.
    std::string write(const std::string& relativePath, const std::string& source) const;
    std::string path() const { return root_.string(); }

  private:
    std::filesystem::path root_;
};
