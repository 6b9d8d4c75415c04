/*
 * Turns the command line into a filled HostOptions, or into a one-line reason why it cannot. One
 * loop walks the words: an option first checks that its values exist, then takes them by moving
 * the same index forward, while words that are no option are kept aside as the library and the
 * output file. A value is accepted only if the whole word reads. The pointers into the options'
 * own strings are set after the loop, so a copied HostOptions would still point into the parsed
 * one.
 */
#include "HostOptions.h"

#include <strings.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CommandLine.h"

namespace ribgenhost {

const char* const kHostUsage =
    "usage: ribgenhost PLUGIN OUT.rib\n"
    "       [--arg \"string NAME=VALUE\" | --arg \"float NAME=VALUE\" | --arg NAME=VALUE (a string)]...\n"
    "       [--times N] [--node NAME] [--frame N] [--pass WORD|NUMBER] [--decl] [--motion-blur]\n"
    "       [--shutter OPEN CLOSE] [--fps F] [--subframe-motion] [--shutter-angle A] [--matrix M00 ... M33]\n"
    "  runs the generator library PLUGIN (a regular file, or a library name) as the host would\n"
    "  for one node and writes what it generates into OUT.rib (\"-\": standard output)\n"
    "  -h, --help: this text; --version: the version\n"
    "  exit status: 0 when GenerateRib returned 1, 1 when it did not, 2 for bad usage, a\n"
    "  library that does not load or a RIB file that cannot be written\n";

namespace {

// Any float, NaN and infinity included ("nan", "inf", "infinity" in any case); a number
// beyond the floats' range does not read.
bool readAnyFloat(const char* text, RtFloat& value) {
    char* end = nullptr;
    // strtof sets errno on a range error but never clears it, so an older ERANGE would refuse a
    // good number. "1e40" overflows and is refused below, while "inf" is a valid spelling and
    // passes.
    errno = 0;
    const float parsed = std::strtof(text, &end);
    if (end == text || *end != '\0' || errno == ERANGE) return false;
    value = parsed;
    return true;
}

// Render settings are finite numbers.
bool readFloat(const char* text, RtFloat& value) {
    // Reads into a local, so value keeps what it held when the text is refused.
    RtFloat parsed = 0.0f;
    if (!readAnyFloat(text, parsed) || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// Both limits are allowed values. Base 10 means that "010" is ten and "0x10" is refused at the x.
bool readInt(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

// Pass words, by the host's pass codes.
bool readPass(const char* text, int& pass) {
    static const char* const kWords[] = {"invalid",     "traverseonly", "final",     "shadow",  "reflection",
                                         "environment", "depth",        "reference", "archive", "photon"};
    // The position in the table is the code, so "Shadow" gives 3; a word put in the middle would
    // shift the codes after it.
    for (int code = 0; code < int(sizeof kWords / sizeof kWords[0]); ++code) {
        if (strcasecmp(text, kWords[code]) == 0) {
            pass = code;
            return true;
        }
    }
    // What is no known word may still be a number, also one outside the table, such as 42 or -1.
    long number = 0;
    if (!readInt(text, -2147483647L - 1, 2147483647L, number)) return false;
    pass = int(number);
    return true;
}

// "string NAME=VALUE", "float NAME=VALUE", or a plain "NAME=VALUE", which is a string as
// the generators take an undeclared name. A float argument may be any float: a generator
// gives NaN and infinity a meaning of their own.
bool readArgument(const char* text, GeneratorArgument& argument, std::string& error) {
    // The first '=' splits, so a value may hold more of them: "string FileName=a=b" has the value
    // "a=b".
    const char* equals = std::strchr(text, '=');
    const std::string declaration = equals != nullptr ? std::string(text, equals) : std::string();
    const bool isFloat = declaration.rfind("float ", 0) == 0;
    const bool isString = declaration.rfind("string ", 0) == 0;
    const bool isPlain = !declaration.empty() && declaration.find(' ') == std::string::npos;
    // A text without '=' leaves the declaration empty and ends here, so equals is not null below.
    // "int N=1" ends here too, since its space rules out a plain name.
    if (!isString && !isFloat && !isPlain) {
        error = std::string("--arg \"") + text +
                "\": expected \"string NAME=VALUE\", \"float NAME=VALUE\" or \"NAME=VALUE\"";
        return false;
    }
    argument.name = declaration;
    argument.text = equals + 1;
    argument.isString = !isFloat;
    if (isFloat && !readAnyFloat(argument.text.c_str(), argument.number)) {
        error = std::string("--arg \"") + text + "\": \"" + argument.text + "\" is not a number";
        return false;
    }
    return true;
}

}  // namespace

bool parseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error) {
    std::vector<const char*> positional;
    for (int i = 0; i < argc; ++i) {
        const std::string option = argv[i];
        // How many values follow the option, checked before any is read.
        auto needs = [&](int count) {
            // With five words and "--shutter" at index 3, 3 + 2 is not below 5: a value is
            // missing.
            if (i + count < argc) return true;
            error = count == 1 ? command_line::missingValue(option)
                               : option + " needs " + std::to_string(count) + " values";
            return false;
        };
        auto badValue = [&](const char* value) {
            error = option + ": \"" + value + "\" does not read";
            return false;
        };
        long number = 0;
        // Seen before the positional words are counted, so --help works alone. The caller must
        // look at these two flags before it uses plugin or output, which are not set on this path.
        if (command_line::isHelp(argv[i]) || command_line::isVersion(argv[i])) {
            options.help = command_line::isHelp(argv[i]);
            options.version = !options.help;
            return true;
        }
        if (option == "--arg") {
            if (!needs(1)) return false;
            options.arguments.emplace_back();
            if (!readArgument(argv[++i], options.arguments.back(), error)) return false;
        } else if (option == "--times") {
            if (!needs(1)) return false;
            // At least 1, so that main's loop runs and has a result from the generator to report.
            if (!readInt(argv[++i], 1, 1000000, number)) return badValue(argv[i]);
            options.times = int(number);
        } else if (option == "--node") {
            if (!needs(1)) return false;
            options.objectName = argv[++i];
        } else if (option == "--frame") {
            if (!needs(1)) return false;
            if (!readInt(argv[++i], -2147483647L - 1, 2147483647L, number)) return badValue(argv[i]);
            options.settings.frame = RtInt(number);
        } else if (option == "--pass") {
            if (!needs(1)) return false;
            if (!readPass(argv[++i], options.settings.pass)) return badValue(argv[i]);
        } else if (option == "--decl") {
            options.settings.declarationsOnly = true;
        } else if (option == "--motion-blur") {
            options.settings.motionBlur = true;
        } else if (option == "--subframe-motion") {
            options.settings.subframeMotion = true;
        } else if (option == "--shutter") {
            if (!needs(2)) return false;
            if (!readFloat(argv[++i], options.settings.shutterOpen)) return badValue(argv[i]);
            if (!readFloat(argv[++i], options.settings.shutterClose)) return badValue(argv[i]);
        } else if (option == "--fps") {
            if (!needs(1)) return false;
            if (!readFloat(argv[++i], options.settings.fps) || options.settings.fps <= 0.0f) return badValue(argv[i]);
        } else if (option == "--shutter-angle") {
            if (!needs(1)) return false;
            if (!readFloat(argv[++i], options.settings.shutterAngle)) return badValue(argv[i]);
        } else if (option == "--matrix") {
            if (!needs(16)) return false;
            for (RtFloat& element : options.settings.matrix) {
                if (!readFloat(argv[++i], element)) return badValue(argv[i]);
            }
        } else if (command_line::isOption(argv[i])) {
            error = command_line::unknownOption(option);
            return false;
        } else {
            // A lone "-" comes here too, and main takes it as standard output when it is the
            // second word.
            positional.push_back(argv[i]);
        }
    }
    if (positional.size() != 2) {
        error = "expected a generator library and an output RIB file";
        return false;
    }
    options.plugin = positional[0];
    options.output = positional[1];
    // Set now that no text changes any more. main hands out the address of textPointer, so a
    // generator can put another string there and the next generation sees it.
    for (GeneratorArgument& argument : options.arguments) argument.textPointer = argument.text.data();
    // Without --node this is an empty string, not a null pointer.
    options.settings.objectName = options.objectName.c_str();
    return true;
}

}  // namespace ribgenhost
