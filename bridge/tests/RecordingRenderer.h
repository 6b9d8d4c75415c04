// A renderer that only records: the test program defines and exports the RenderMan
// Interface functions and token variables itself, so a bridge library loaded into it
// binds to these and every call it makes lands in the record, as a renderer would see it.
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "pointcloud.h"
#include "ri.h"
#include "rx.h"
#include "slo.h"

namespace recording {

// A parameter list as the renderer received it. The arrays are copied because the
// bridge releases its own arrays when the call returns.
struct Parameters {
    RtInt n = 0;
    bool tokensNull = true;
    bool valuesNull = true;
    std::vector<RtToken> tokens;
    std::vector<RtPointer> values;
};
bool operator==(const Parameters& a, const Parameters& b);

// The 16 floats a matrix argument held at the time of the call.
struct MatrixValues {
    std::array<RtFloat, 16> m{};
};
bool operator==(const MatrixValues& a, const MatrixValues& b);

// Text the renderer produced from a format and its arguments.
struct Text {
    std::string text;
};
bool operator==(const Text& a, const Text& b);

using Arg = std::variant<int, float, const void*, Parameters, MatrixValues, Text>;

struct Call {
    std::string name;
    std::vector<Arg> args;
};
bool operator==(const Call& a, const Call& b);

void PrintTo(const Parameters& p, std::ostream* os);
void PrintTo(const MatrixValues& m, std::ostream* os);
void PrintTo(const Text& t, std::ostream* os);
void PrintTo(const Call& c, std::ostream* os);

// Everything recorded since the last clear(), in call order.
const std::vector<Call>& calls();
void clear();

// What the recording functions hand back, so a test can see results passed through
// unchanged: RiLightSourceV's handle, the integer every other function with an integer
// result returns, the text, shader argument and point cloud of the others.
RtLightHandle lightHandle();
int intResult();
const char* textResult();
SloArg* argResult();
PtcPointCloud cloudResult();

// Builders for expected calls.
Parameters counted(RtInt n, RtToken tokens[], RtPointer values[]);
Parameters noParameters();
MatrixValues matrixOf(const RtFloat* sixteen);
template <class Function>
const void* address(Function* f) {
    return reinterpret_cast<const void*>(f);
}

}  // namespace recording
