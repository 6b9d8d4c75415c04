// The shaping values of one strand as a person gives them on the command line or on a
// line of a strands file. Each starts at the value that leaves the strand straight.
#pragma once

#include <string>
#include <vector>

#include "platform/hairsystem/StrandValues.h"

struct StrandOptions {
    int tolerance = 10;
    float polar = 0.5f;
    float twist = 0.5f;
    float inclination = 0.0f;
    float baseCurl = 0.5f;
    float tipCurl = 0.5f;
    float baseWidth = 1.0f;
    float tipWidth = 1.0f;
};

// The largest magnitude of an angle or width value: a thousand half-turns, a thousand
// times the prototype's width. Far beyond any strand a person shapes (the shaper
// declares 0 to 1, twist 0 to 2), and small enough that every angle stays a finite
// float with some precision left (1e38 would make every point NaN).
constexpr float kLargestShapingValue = 1000.0f;

// Reads the shaping option at args[i] and its value into `options`, moving i past both.
// False with a one-line reason in `error` for an unknown option, a missing value or a
// value that is not a number of the option's kind within its range.
bool readStrandOption(const std::vector<std::string>& args, size_t& i, StrandOptions& options, std::string& error);

// A strands-file line: options separated by blanks, applied over what `options` holds.
bool readStrandLine(const std::string& line, StrandOptions& options, std::string& error);

hairsystem::StrandValues strandValuesOf(const StrandOptions& options);
