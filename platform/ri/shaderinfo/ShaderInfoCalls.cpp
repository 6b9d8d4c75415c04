// The Slo_ calls: one shader open at a time, found on a search path, with records that
// point into the open shader's own storage.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "ShaderDeclaration.h"
#include "Report.h"
#include "slo.h"

namespace {

// Shader sources are small; anything larger is not one, and is not read into memory.
constexpr std::uintmax_t kMaxSourceBytes = 16u << 20;

// Through the error handler the process installed, as every report of the library.
void report(const char* call, const std::string& message) { ri::report(call, "%s", message.c_str()); }

// The records handed out for one shader, kept beside the declaration they describe.
class OpenShader {
  public:
    explicit OpenShader(slo::ShaderDeclaration declaration) : shader_(std::move(declaration)) {
        const size_t count = shader_.parameters.size();
        args_.resize(count);
        stringPointers_.resize(count);
        elements_.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const slo::ShaderParameter& parameter = shader_.parameters[i];
            for (const std::string& text : parameter.stringDefaults) stringPointers_[i].push_back(text.c_str());
            args_[i] = recordFor(i, 0);
            args_[i].isArray = parameter.isArray ? 1 : 0;
            args_[i].arrayLength = parameter.isArray ? parameter.arrayLength : 0;
        }
    }

    const char* name() const { return shader_.name.c_str(); }
    SloType type() const { return shader_.type; }
    int argumentCount() const { return static_cast<int>(args_.size()); }

    SloArg* argumentById(int id) {
        if (id < 1 || id > argumentCount()) return nullptr;
        return &args_[static_cast<size_t>(id - 1)];
    }

    SloArg* argumentByName(const char* name) {
        for (size_t i = 0; i < args_.size(); ++i)
            if (shader_.parameters[i].name == name) return &args_[i];
        return nullptr;
    }

    // Element records are made the first time an array is asked for one, so that a
    // long array costs nothing until somebody walks it.
    SloArg* element(const SloArg* arrayArg, int index) {
        for (size_t i = 0; i < args_.size(); ++i) {
            if (&args_[i] != arrayArg) continue;
            const slo::ShaderParameter& parameter = shader_.parameters[i];
            if (!parameter.isArray || index < 0 || index >= parameter.arrayLength) return nullptr;
            if (!elements_[i]) {
                elements_[i] = std::make_unique<std::vector<SloArg>>();
                for (int e = 0; e < parameter.arrayLength; ++e) elements_[i]->push_back(recordFor(i, e));
            }
            return &(*elements_[i])[static_cast<size_t>(index)];
        }
        return nullptr;
    }

  private:
    // The record of one element (element 0 for a scalar), its defaults pointing into
    // the parameter's storage.
    SloArg recordFor(size_t i, int element) const {
        const slo::ShaderParameter& parameter = shader_.parameters[i];
        const size_t e = static_cast<size_t>(element);
        const int components = slo::componentCountOf(parameter.type);
        SloArg arg{};
        arg.name = parameter.name.c_str();
        arg.type = parameter.type;
        arg.storage = parameter.storage;
        arg.detail = parameter.detail;
        arg.componentCount = components;
        arg.defaultIsValid = parameter.defaultIsValid ? 1 : 0;
        arg.space = e < parameter.spaces.size() ? parameter.spaces[e].c_str() : "";
        if (parameter.type == SLO_TYPE_STRING) {
            arg.stringDefaults = e < stringPointers_[i].size() ? &stringPointers_[i][e] : nullptr;
        } else {
            const size_t offset = e * static_cast<size_t>(components);
            arg.floatDefaults = offset < parameter.floatDefaults.size() ? &parameter.floatDefaults[offset] : nullptr;
        }
        return arg;
    }

    const slo::ShaderDeclaration shader_;
    std::vector<SloArg> args_;
    std::vector<std::vector<const char*>> stringPointers_;
    std::vector<std::unique_ptr<std::vector<SloArg>>> elements_;
};

std::string& searchPath() {
    static std::string path = ".";
    return path;
}

std::unique_ptr<OpenShader>& openShader() {
    static std::unique_ptr<OpenShader> shader;
    return shader;
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A name with a folder in it is a path (".sl" may be left off); a bare name is looked
// for as NAME.sl in each folder of the search path, an empty entry meaning ".".
std::string locateShader(const std::string& nameOrPath) {
    const std::string fileName = endsWith(nameOrPath, ".sl") ? nameOrPath : nameOrPath + ".sl";
    if (nameOrPath.find('/') != std::string::npos) {
        if (isRegularFile(nameOrPath)) return nameOrPath;
        return isRegularFile(fileName) ? fileName : std::string();
    }
    const std::string& path = searchPath();
    size_t start = 0;
    for (;;) {
        const size_t colon = std::min(path.find(':', start), path.size());
        const std::string folder = colon == start ? std::string(".") : path.substr(start, colon - start);
        const std::string candidate = folder + "/" + fileName;
        if (isRegularFile(candidate)) return candidate;
        if (colon == path.size()) return std::string();
        start = colon + 1;
    }
}

bool readSource(const std::string& path, std::string& source) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        report("Slo_SetShader", "cannot read \"" + path + "\": " + error.message());
        return false;
    }
    if (size > kMaxSourceBytes) {
        report("Slo_SetShader", "\"" + path + "\" is too large to be a shader source");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    source.resize(static_cast<size_t>(size));
    if (!in || !in.read(source.data(), static_cast<std::streamsize>(size))) {
        report("Slo_SetShader", "cannot read \"" + path + "\"");
        return false;
    }
    return true;
}

}  // namespace

extern "C" {

int Slo_SetPath(const char* path) {
    if (path == nullptr) {
        report("Slo_SetPath", "the path is null");
        return -1;
    }
    searchPath() = path;
    return 0;
}

const char* Slo_GetPath(void) { return searchPath().c_str(); }

int Slo_SetShader(const char* nameOrPath) {
    openShader().reset();
    if (nameOrPath == nullptr || *nameOrPath == '\0') {
        report("Slo_SetShader", "no shader name given");
        return -1;
    }
    const std::string path = locateShader(nameOrPath);
    if (path.empty()) {
        report("Slo_SetShader", std::string("cannot find shader \"") + nameOrPath + "\" on \"" + searchPath() + "\"");
        return -1;
    }
    std::string source;
    if (!readSource(path, source)) return -1;
    slo::ShaderReadResult read = slo::readShaderDeclaration(source);
    if (!read.error.empty()) {
        report("Slo_SetShader", path + ":" + std::to_string(read.errorLine) + ": " + read.error);
        return -1;
    }
    openShader() = std::make_unique<OpenShader>(std::move(read.shader));
    return 0;
}

const char* Slo_GetName(void) { return openShader() ? openShader()->name() : nullptr; }

int Slo_GetType(void) { return openShader() ? openShader()->type() : SLO_TYPE_UNKNOWN; }

int Slo_GetNArgs(void) { return openShader() ? openShader()->argumentCount() : 0; }

SloArg* Slo_GetArgByName(const char* name) {
    return openShader() && name != nullptr ? openShader()->argumentByName(name) : nullptr;
}

SloArg* Slo_GetArgById(int id) { return openShader() ? openShader()->argumentById(id) : nullptr; }

SloArg* Slo_GetArrayArgElement(SloArg* arrayArg, int index) {
    return openShader() ? openShader()->element(arrayArg, index) : nullptr;
}

void Slo_EndShader(void) { openShader().reset(); }

const char* Slo_TypetoStr(int type) {
    switch (type) {
        case SLO_TYPE_FLOAT:
            return "float";
        case SLO_TYPE_STRING:
            return "string";
        case SLO_TYPE_COLOR:
            return "color";
        case SLO_TYPE_POINT:
            return "point";
        case SLO_TYPE_VECTOR:
            return "vector";
        case SLO_TYPE_NORMAL:
            return "normal";
        case SLO_TYPE_MATRIX:
            return "matrix";
        case SLO_TYPE_SURFACE:
            return "surface";
        case SLO_TYPE_DISPLACEMENT:
            return "displacement";
        case SLO_TYPE_LIGHT:
            return "light";
        case SLO_TYPE_VOLUME:
            return "volume";
        case SLO_TYPE_IMAGER:
            return "imager";
        case SLO_TYPE_TRANSFORMATION:
            return "transformation";
        default:
            return "unknown";
    }
}

const char* Slo_StortoStr(int storage) {
    switch (storage) {
        case SLO_STOR_PARAMETER:
            return "parameter";
        case SLO_STOR_OUTPUTPARAMETER:
            return "output parameter";
        default:
            return "unknown";
    }
}

const char* Slo_DetailtoStr(int detail) {
    switch (detail) {
        case SLO_DETAIL_UNIFORM:
            return "uniform";
        case SLO_DETAIL_VARYING:
            return "varying";
        default:
            return "unknown";
    }
}

}  // extern "C"
