// hairshape: shapes a prototype mesh into hair strands with the shaper plug-in, as the
// hair system would, and writes the strands as OBJ for a person to look at.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/hairsystem/PrototypeShape.h"
#include "platform/hairsystem/ShaperLibrary.h"
#include "tools/hairshape/ObjFile.h"
#include "tools/hairshape/StrandOptions.h"

namespace {

constexpr const char* kUsage =
    "usage: hairshape PROTOTYPE.obj OUT.obj [--tolerance N] [--polar X] [--twist X] [--inclination X] "
    "[--base-curl X] [--tip-curl X] [--base-width X] [--tip-width X] [--strands FILE]";

int fail(const std::string& message) {
    std::cerr << "hairshape: " << message << "\n";
    return 1;
}

struct CommandLine {
    std::string prototypePath;
    std::string outputPath;
    std::string strandsPath;
    StrandOptions options;
};

bool readCommandLine(const std::vector<std::string>& args, CommandLine& command, std::string& error) {
    std::vector<std::string> paths;
    for (size_t i = 0; i < args.size();) {
        if (args[i] == "--strands") {
            if (i + 1 >= args.size()) {
                error = "--strands needs a file";
                return false;
            }
            command.strandsPath = args[i + 1];
            i += 2;
        } else if (args[i].rfind("--", 0) == 0) {
            if (!readStrandOption(args, i, command.options, error)) return false;
        } else {
            paths.push_back(args[i++]);
        }
    }
    if (paths.size() != 2) {
        error = kUsage;
        return false;
    }
    command.prototypePath = paths[0];
    command.outputPath = paths[1];
    return true;
}

// One strand per line that is not blank or a comment, each starting from `base`.
bool readStrandsFile(const std::string& path, const StrandOptions& base, std::vector<StrandOptions>& strands,
                     std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    size_t lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        StrandOptions strand = base;
        std::string reason;
        if (!readStrandLine(line, strand, reason)) {
            error = path + ":" + std::to_string(lineNumber) + ": " + reason;
            return false;
        }
        strands.push_back(strand);
    }
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    if (strands.empty()) {
        error = path + " holds no strands";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine command;
    std::string error;
    if (!readCommandLine(args, command, error)) return fail(error);

    std::vector<StrandOptions> strands{command.options};
    if (!command.strandsPath.empty()) {
        strands.clear();
        if (!readStrandsFile(command.strandsPath, command.options, strands, error)) return fail(error);
    }

    hairsystem::PrototypeMesh prototype;
    if (!readObj(command.prototypePath, prototype, error)) return fail(error);

    auto library = hairsystem::ShaperLibrary::open(error);
    if (!library) return fail(error);
    auto shape = hairsystem::PrototypeShape::create(*library, prototype, strands[0].tolerance, error);
    if (!shape) return fail(command.prototypePath + ": " + error);

    // Strands stand side by side along x, far enough apart that none reaches the next.
    const float spacing = 2.0f * (1.0f + shape->bound()[3]);
    std::vector<hairsystem::PrototypeMesh> shaped;
    for (size_t k = 0; k < strands.size(); ++k) {
        shape->setTolerance(strands[k].tolerance);
        hairsystem::StrandValues values = strandValuesOf(strands[k]);
        hairsystem::PrototypeMesh strand = prototype;
        PrimitiveVariableMap variables;
        shape->shapeStrand(values, strand, variables);
        for (Vec3f& p : strand.points) p.x += spacing * static_cast<float>(k);
        shaped.push_back(std::move(strand));
    }
    if (!writeTextFile(command.outputPath, formatObj(shaped), error)) return fail(error);
    return 0;
}
