/*
 * Turns a command line into groom settings in one pass and refuses it at the first argument it
 * cannot accept. The loop hands an option's value to a small parser that answers true or false,
 * and a false becomes a one-line reason through fail. Settings are stored as the pass goes, so
 * after a refusal the options may be partly changed and only the reason counts. What depends on
 * the whole line, the output name and the total point count, is checked after the loop.
 */
#include "GroomOptions.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "CommandLine.h"
#include "HairData.h"

namespace hairgen {

const char* const kGroomUsage =
    "usage: hairgen [--seed N] [--shape sphere|plane] [--strands N] [--points N] [--length L] "
    "[--curl C] [--noise N] [--color R,G,B] [--thickness T] "
    "[--omit segments,thickness,transparency,color] output.hair\n"
    "  writes a sample groom, the same for the same options\n"
    "  -h, --help: this text; --version: the version\n"
    "  exit status: 0 when the groom was written, 1 when it could not be, 2 for bad usage\n";

namespace {

// Demands a leading digit because strtoull skips spaces and accepts a sign: "-3" would wrap to
// 18446744073709551613. Empty text fails here too.
bool parseUnsigned(const char* text, uint64_t max, uint64_t& value) {
    if (*text < '0' || *text > '9') return false;
    // strtoull sets errno on overflow but never clears it, so a stale error would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || v > max) return false;
    value = v;
    return true;
}

bool parseFloat(const char* text, float min, float max, float& value) {
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(text, &end);
    // strtof reads "nan" as a number, and NaN passes both range comparisons, hence the finiteness
    // test.
    if (end == text || *end != '\0' || errno != 0 || !std::isfinite(v) || v < min || v > max) return false;
    value = v;
    return true;
}

bool parseColor(const std::string& text, float color[3]) {
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t comma = text.find(',', start);
        // The first two components must end at a comma and the third must not, so "1,0" fails at i
        // = 1 and "1,0,0,0" at i = 2.
        if ((i < 2) != (comma != std::string::npos)) return false;
        if (!parseFloat(text.substr(start, comma - start).c_str(), 0, 1, color[i])) return false;
        start = comma + 1;
    }
    return true;
}

bool parseOmitted(const std::string& text, uint32_t& arrays) {
    static const struct {
        const char* name;
        uint32_t bit;
    } kNames[] = {{"segments", hair::kSegmentsArray},
                  {"thickness", hair::kThicknessArray},
                  {"transparency", hair::kTransparencyArray},
                  {"color", hair::kColorArray}};
    // Starting from zero makes a repeated --omit replace the earlier list instead of adding to it.
    arrays = 0;
    size_t start = 0;
    // The <= lets an empty name after a trailing comma be seen and refused: "color," has size 6
    // and gets a second round at start = 6, while "color" ends with start = 6 past size 5.
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string name = text.substr(start, comma - start);
        bool known = false;
        for (const auto& n : kNames)
            if (name == n.name) arrays |= n.bit, known = true;
        if (!known) return false;
        start = comma + 1;
    }
    return true;
}

bool fail(std::string& error, const std::string& why) {
    error = why;
    return false;
}

}  // namespace

bool parseGroomOptions(int argc, const char* const* argv, GroomOptions& options, std::string& error) {
    constexpr float kHuge = 1e6f;
    for (int i = 0; i < argc; ++i) {
        const std::string option = argv[i];
        // Returns before the final checks, so help needs no output file; a bad argument ahead of
        // it is still refused.
        if (command_line::isHelp(argv[i]) || command_line::isVersion(argv[i])) {
            options.help = command_line::isHelp(argv[i]);
            options.version = !options.help;
            return true;
        }
        if (!command_line::isOption(argv[i])) {
            if (!options.output.empty()) return fail(error, "more than one output file: " + option);
            options.output = option;
            continue;
        }
        static const char* const kOptions[] = {"--seed",  "--shape", "--strands",   "--points", "--length",
                                               "--curl",  "--noise", "--thickness", "--color",  "--omit"};
        // Checked before the value is looked for, so an unknown option at the end of the line is
        // called unknown, not short of a value. A new option needs an entry here and a branch
        // below.
        if (std::none_of(std::begin(kOptions), std::end(kOptions), [&](const char* known) { return option == known; }))
            return fail(error, command_line::unknownOption(option));
        if (i + 1 >= argc) return fail(error, command_line::missingValue(option));
        // The value is taken whatever it starts with, so "--curl -1" reaches the range check.
        const char* value = argv[++i];
        uint64_t n = 0;
        bool ok = true;
        if (option == "--seed") {
            ok = parseUnsigned(value, std::numeric_limits<uint64_t>::max(), options.groom.seed);
        } else if (option == "--shape") {
            ok = std::strcmp(value, "sphere") == 0 || std::strcmp(value, "plane") == 0;
            options.groom.surface =
                std::strcmp(value, "plane") == 0 ? hair::GroomSurface::Plane : hair::GroomSurface::Sphere;
        } else if (option == "--strands") {
            ok = parseUnsigned(value, std::numeric_limits<uint32_t>::max(), n);
            options.groom.strands = uint32_t(n);
        } else if (option == "--points") {
            // A strand's segment count is stored in 16 bits.
            ok = parseUnsigned(value, 65536, n) && n >= 1;
            // 65536 points make 65535 segments, the largest 16-bit count.
            options.groom.pointsPerStrand = uint32_t(n);
        } else if (option == "--length") {
            ok = parseFloat(value, 0, kHuge, options.groom.length);
        } else if (option == "--curl") {
            ok = parseFloat(value, 0, kHuge, options.groom.curl);
        } else if (option == "--noise") {
            ok = parseFloat(value, 0, kHuge, options.groom.noise);
        } else if (option == "--thickness") {
            ok = parseFloat(value, 0, kHuge, options.groom.thickness);
        } else if (option == "--color") {
            ok = parseColor(value, options.groom.color);
        } else if (option == "--omit") {
            ok = parseOmitted(value, options.groom.omitArrays);
        } else {
            return fail(error, command_line::unknownOption(option));
        }
        if (!ok) return fail(error, "bad value for " + option + ": " + value);
    }
    if (options.output.empty()) return fail(error, "no output file");
    // Multiplied in 64 bits: 100000 strands of 65536 points are 6553600000, which 32 bits would
    // wrap to an acceptable 2258632704.
    if (uint64_t(options.groom.strands) * options.groom.pointsPerStrand > std::numeric_limits<uint32_t>::max())
        return fail(error, "more points than a hair file can count");
    return true;
}

}  // namespace hairgen
