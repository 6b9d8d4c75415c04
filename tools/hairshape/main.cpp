// hairshape: shapes a prototype mesh into hair strands with the shaper plug-in, as the
// hair system would, and writes the strands as OBJ for a person to look at.
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "os/FileReplacement.h"
#include "os/Platform.h"
#include "platform/hairsystem/PrototypeShape.h"
#include "platform/hairsystem/ShaperLibrary.h"
#include "tools/hairshape/ObjFile.h"
#include "tools/hairshape/StrandList.h"
#include "tools/hairshape/StrandOptions.h"

namespace {

constexpr const char* kUsage =
    "usage: hairshape PROTOTYPE.obj OUT.obj [options]\n"
    "  bends the prototype into one strand (or one per line of --strands) through ZoHairShaper\n"
    "  --tolerance N      frames along a strand, 2 to 20 (10)\n"
    "  --polar X          turn about the up axis, 0.5 none (0.5)\n"
    "  --twist X          twist along the strand, 0.5 none (0.5)\n"
    "  --inclination X    tilt, 0 upright, 1 a quarter turn (0)\n"
    "  --base-curl X      bend at the root, 0.5 straight (0.5)\n"
    "  --tip-curl X       bend at the tip, 0.5 straight (0.5)\n"
    "  --base-width X     width at the root (1)\n"
    "  --tip-width X      width at the tip (1)\n"
    "    each X from -1000 to 1000\n"
    "  --strands FILE     one strand per line of options over the ones above\n"
    "  -h, --help         this text\n"
    "  --version          the version";

int fail(const std::string& message) {
    std::fprintf(stderr, "hairshape: %s\n", message.c_str());
    return 1;
}

struct CommandLine {
    bool help = false;
    bool version = false;
    std::string prototypePath;
    std::string outputPath;
    std::string strandsPath;
    StrandOptions options;
};

bool readCommandLine(const std::vector<std::string>& args, CommandLine& command, std::string& error) {
    std::vector<std::string> paths;
    for (size_t i = 0; i < args.size();) {
        const char* argument = args[i].c_str();
        if (command_line::isHelp(argument)) {
            command.help = true;
            return true;
        }
        if (command_line::isVersion(argument)) {
            command.version = true;
            return true;
        }
        if (args[i] == "--strands") {
            if (i + 1 >= args.size()) {
                error = command_line::missingValue(args[i]);
                return false;
            }
            command.strandsPath = args[i + 1];
            i += 2;
        } else if (command_line::isOption(argument)) {
            if (!readStrandOption(args, i, command.options, error)) return false;
        } else {
            paths.push_back(args[i++]);
        }
    }
    if (paths.size() != 2) {
        error = paths.size() < 2 ? "needs a prototype and an output file" : "takes two files, not " +
                                                                               std::to_string(paths.size());
        return false;
    }
    command.prototypePath = paths[0];
    command.outputPath = paths[1];
    return true;
}

bool allFinite(const std::vector<Vec3f>& vectors) {
    for (const Vec3f& v : vectors) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    }
    return true;
}

// The strands to shape: the command line's one, or one per line of the strands file,
// taken one at a time.
class StrandSource {
  public:
    explicit StrandSource(const CommandLine& command) : command_(command) {}
    bool open(std::string& error) { return command_.strandsPath.empty() || list_.open(command_.strandsPath, error); }
    // False at the end (error empty) or on a bad strand (error says why).
    bool next(StrandOptions& strand, std::string& error) {
        error.clear();
        if (!command_.strandsPath.empty()) return list_.next(command_.options, strand, error);
        if (given_) return false;
        given_ = true;
        strand = command_.options;
        return true;
    }

  private:
    const CommandLine& command_;
    StrandList list_;
    bool given_ = false;
};

// Shapes every strand and writes each as soon as it is shaped: a list of a million
// strands over a large prototype never holds more than one shaped strand. The output
// is put in place only once whole; any failure leaves an earlier file as it was.
int shapeStrands(const CommandLine& command) {
    std::string error;
    StrandSource strands(command);
    if (!strands.open(error)) return fail(error);
    StrandOptions strand;
    if (!strands.next(strand, error)) return fail(error);

    hairsystem::PrototypeMesh prototype;
    if (!readObj(command.prototypePath, prototype, error)) return fail(error);
    auto library = hairsystem::ShaperLibrary::open(error);
    if (!library) return fail(error);
    auto shape = hairsystem::PrototypeShape::create(*library, prototype, strand.tolerance, error);
    if (!shape) return fail(command.prototypePath + ": " + error);

    os::FileReplacement replacement;
    if (!replacement.begin(command.outputPath, &error)) return fail(error);
    std::FILE* out = replacement.openForWriting();
    if (!out) return fail("cannot write " + command.outputPath);

    // Strands stand side by side along x, far enough apart that none reaches the next.
    const float spacing = 2.0f * (1.0f + shape->bound()[3]);
    ObjMeshWriter writer;
    std::string text;
    bool written = true;
    size_t k = 0;
    do {
        shape->setTolerance(strand.tolerance);
        hairsystem::StrandValues values = strandValuesOf(strand);
        hairsystem::PrototypeMesh shaped = prototype;
        PrimitiveVariableMap variables;
        shape->shapeStrand(values, shaped, variables);
        for (Vec3f& p : shaped.points) p.x += spacing * static_cast<float>(k);
        // Widths within their range can still carry the points of a very wide prototype
        // beyond the floats; such a strand is refused, never written as NaN.
        if (!allFinite(shaped.points) || !allFinite(shaped.normals)) {
            std::fclose(out);
            return fail(command.prototypePath + ": strand " + std::to_string(k + 1) +
                        " shapes to points beyond the floats: the prototype is too wide for its widths");
        }
        text.clear();
        writer.append(shaped, text);
        written = written && std::fwrite(text.data(), 1, text.size(), out) == text.size();
        ++k;
    } while (written && strands.next(strand, error));
    const bool closed = os::closeWrittenFile(out);
    if (!error.empty()) return fail(error);
    if (!written || !closed) return fail("cannot write " + command.outputPath);
    if (!replacement.commit(&error)) return fail(error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const command_line::Program program{"hairshape", kUsage};
    const std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine command;
    std::string error;
    if (!readCommandLine(args, command, error)) return program.usageError(error);
    if (command.help) return program.help();
    if (command.version) return program.version();
    try {
        return shapeStrands(command);
    } catch (const std::bad_alloc&) {
        return fail("not enough memory to shape " + command.prototypePath);
    }
}
