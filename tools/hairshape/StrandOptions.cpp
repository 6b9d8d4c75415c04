/*
 * Turns option words into StrandOptions fields, and those fields into the named values a shaper
 * takes. The command line and strands-file lines both go through readStrandOption(), so they share
 * the same options, ranges and messages. Its index moves only on success, which lets a caller loop
 * until the words run out.
 */
#include "tools/hairshape/StrandOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <sstream>

#include "CommandLine.h"

namespace {

struct FloatOption {
    const char* name;
    float StrandOptions::*field;
};

constexpr FloatOption kFloatOptions[] = {
    {"--polar", &StrandOptions::polar},
    {"--twist", &StrandOptions::twist},
    {"--inclination", &StrandOptions::inclination},
    {"--base-curl", &StrandOptions::baseCurl},
    {"--tip-curl", &StrandOptions::tipCurl},
    {"--base-width", &StrandOptions::baseWidth},
    {"--tip-width", &StrandOptions::tipWidth},
};

// Accepts text only if the number uses all of it: "1x" stops at 'x' and "3.5" read as an int stops
// at '.', so both fail. Empty text, a leading blank or a leading '+' fails too.
template <typename T>
bool parseWhole(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    return failure == std::errc() && stop == end;
}

}  // namespace

bool readStrandOption(const std::vector<std::string>& args, size_t& i, StrandOptions& options, std::string& error) {
    const std::string& name = args[i];
    const auto floatOption = std::find_if(std::begin(kFloatOptions), std::end(kFloatOptions),
                                          [&](const FloatOption& option) { return name == option.name; });
    const bool isFloat = floatOption != std::end(kFloatOptions);
    if (!isFloat && name != "--tolerance") {
        error = command_line::unknownOption(name);
        return false;
    }
    if (i + 1 >= args.size()) {
        error = command_line::missingValue(name);
        return false;
    }
    const std::string& value = args[i + 1];
    if (isFloat) {
        float number = 0;
        // from_chars reads "nan" as a number, and NaN compares false with any limit, so the range
        // test alone would let it through.
        if (!parseWhole(value, number) || !std::isfinite(number) || std::fabs(number) > kLargestShapingValue) {
            error = name + " wants a number from -1000 to 1000, not \"" + value + "\"";
            return false;
        }
        options.*floatOption->field = number;
    } else {
        // The range the shaper declares for its frame count.
        int frames = 0;
        if (!parseWhole(value, frames) || frames < 2 || frames > 20) {
            error = "--tolerance wants a whole number from 2 to 20, not \"" + value + "\"";
            return false;
        }
        options.tolerance = frames;
    }
    i += 2;
    return true;
}

// Options apply in order, so a repeated one takes its last value. After a failure, the options
// before the bad word have already changed `options`.
bool readStrandLine(const std::string& line, StrandOptions& options, std::string& error) {
    std::istringstream words(line);
    std::vector<std::string> args;
    for (std::string word; words >> word;) args.push_back(word);
    for (size_t i = 0; i < args.size();) {
        if (!readStrandOption(args, i, options, error)) return false;
    }
    return true;
}

// Tolerance is not among these values: shapeStrands() passes it to the shape separately, through
// setTolerance().
hairsystem::StrandValues strandValuesOf(const StrandOptions& options) {
    hairsystem::StrandValues values;
    values.setFloat("polar", options.polar);
    values.setFloat("twist", options.twist);
    values.setFloat("inclination", options.inclination);
    values.setFloat("baseCurl", options.baseCurl);
    values.setFloat("tipCurl", options.tipCurl);
    values.setFloat("baseWidth", options.baseWidth);
    values.setFloat("tipWidth", options.tipWidth);
    return values;
}
