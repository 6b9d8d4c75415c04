// The Slo_ calls: one shader open at a time, found on a search path, with records that
// point into the open shader's own storage. No exception leaves a call: memory running
// out is reported and the call fails, as any other failure.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "OpenShader.h"
#include "GuardedCall.h"
#include "Report.h"
#include "ShaderDeclaration.h"
#include "ShaderSource.h"
#include "os/InputFile.h"
#include "os/Platform.h"
#include "slo.h"

namespace {

void report(const char* call, const std::string& message) { ri::reportText(call, message); }

std::string& searchPath() {
    static std::string path = ".";
    return path;
}

std::unique_ptr<slo::OpenShader>& openShader() {
    static std::unique_ptr<slo::OpenShader> shader;
    return shader;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The first regular file among the candidates; failing that the first that exists, so
// that opening it says what it is; empty when none exists.
std::string firstFile(const std::vector<std::string>& candidates) {
    std::error_code error;
    for (const std::string& candidate : candidates)
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    for (const std::string& candidate : candidates)
        if (std::filesystem::exists(candidate, error)) return candidate;
    return std::string();
}

// A name with a folder in it is a path (".sl" may be left off); a bare name is looked
// for as NAME.sl in each folder of the search path, an empty entry meaning ".".
std::string locateShader(const std::string& nameOrPath) {
    const std::string fileName = endsWith(nameOrPath, ".sl") ? nameOrPath : nameOrPath + ".sl";
    if (std::filesystem::path(nameOrPath).has_parent_path()) return firstFile({nameOrPath, fileName});
    std::vector<std::string> candidates;
    for (const std::string& folder : os::searchPathEntries(searchPath()))
        candidates.push_back((folder.empty() ? std::string(".") : folder) + "/" + fileName);
    return firstFile(candidates);
}

// The whole file, when it is a regular file within the source budget.
bool readSource(const std::string& path, std::string& source) {
    std::string why;
    const os::InputFile input = os::openInputFile(path.c_str(), slo::kMaxSourceBytes, &why);
    if (input.file == nullptr) {
        report("Slo_SetShader", "cannot read \"" + path + "\": " + why);
        return false;
    }
    source.resize(static_cast<size_t>(input.size));
    const size_t got = std::fread(source.data(), 1, source.size(), input.file);
    // A file that grew since it was measured is read no further than its budget.
    const bool whole = got == source.size() && std::fgetc(input.file) == EOF;
    const int error = std::ferror(input.file) ? errno : 0;
    std::fclose(input.file);
    if (!whole || error != 0) {
        report("Slo_SetShader", "cannot read \"" + path + "\": " +
                                    (error != 0 ? std::strerror(error) : "it changed while being read"));
        return false;
    }
    return true;
}

}  // namespace

namespace slo {

int openShaderSource(const std::string& source, const std::string& where) {
    return ri::guardedCall("Slo_SetShader", -1, [&] {
        openShader().reset();
        ShaderReadResult read = readShaderDeclaration(source);
        if (!read.error.empty()) {
            report("Slo_SetShader", where + ":" + std::to_string(read.errorLine) + ": " + read.error);
            return -1;
        }
        openShader() = std::make_unique<OpenShader>(std::move(read.shader));
        return 0;
    });
}

}  // namespace slo

extern "C" {

int Slo_SetPath(const char* path) {
    if (path == nullptr) {
        report("Slo_SetPath", "the path is null");
        return -1;
    }
    return ri::guardedCall("Slo_SetPath", -1, [path] {
        searchPath() = path;
        return 0;
    });
}

const char* Slo_GetPath(void) { return searchPath().c_str(); }

int Slo_SetShader(const char* nameOrPath) {
    return ri::guardedCall("Slo_SetShader", -1, [nameOrPath] {
        openShader().reset();
        if (nameOrPath == nullptr || *nameOrPath == '\0') {
            report("Slo_SetShader", "no shader name given");
            return -1;
        }
        const std::string path = locateShader(nameOrPath);
        if (path.empty()) {
            report("Slo_SetShader",
                   std::string("cannot find shader \"") + nameOrPath + "\" on \"" + searchPath() + "\"");
            return -1;
        }
        std::string source;
        if (!readSource(path, source)) return -1;
        return slo::openShaderSource(source, path);
    });
}

const char* Slo_GetName(void) { return openShader() ? openShader()->name() : nullptr; }

int Slo_GetType(void) { return openShader() ? openShader()->type() : SLO_TYPE_UNKNOWN; }

int Slo_GetNArgs(void) { return openShader() ? openShader()->argumentCount() : 0; }

SloArg* Slo_GetArgByName(const char* name) {
    return openShader() && name != nullptr ? openShader()->argumentByName(name) : nullptr;
}

SloArg* Slo_GetArgById(int id) { return openShader() ? openShader()->argumentById(id) : nullptr; }

SloArg* Slo_GetArrayArgElement(SloArg* arrayArg, int index) {
    return ri::guardedCall("Slo_GetArrayArgElement", static_cast<SloArg*>(nullptr),
                   [=] { return openShader() ? openShader()->element(arrayArg, index) : nullptr; });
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
