// A renderer that only records: it defines the RenderMan Interface functions and token
// variables, so that a bridge bound to it makes every call land in the record, as a
// renderer would see it. On Linux the test program defines and exports them itself, and a
// bridge library loaded into it binds to these; on Windows they are a DLL of their own
// under the renderer library's name, whose record the test program reads.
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

#if defined(_WIN32) && defined(RECORDING_RENDERER_DLL)
#define RECORDING_API __declspec(dllexport)
#else
#define RECORDING_API
#endif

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
RECORDING_API bool operator==(const Parameters& a, const Parameters& b);

// The 16 floats a matrix argument held at the time of the call.
struct MatrixValues {
    std::array<RtFloat, 16> m{};
};
RECORDING_API bool operator==(const MatrixValues& a, const MatrixValues& b);

// Text the renderer produced from a format and its arguments.
struct Text {
    std::string text;
};
RECORDING_API bool operator==(const Text& a, const Text& b);

using Arg = std::variant<int, float, const void*, Parameters, MatrixValues, Text>;

struct Call {
    std::string name;
    std::vector<Arg> args;
};
RECORDING_API bool operator==(const Call& a, const Call& b);

RECORDING_API void PrintTo(const Parameters& p, std::ostream* os);
RECORDING_API void PrintTo(const MatrixValues& m, std::ostream* os);
RECORDING_API void PrintTo(const Text& t, std::ostream* os);
RECORDING_API void PrintTo(const Call& c, std::ostream* os);

// Everything recorded since the last clear(), in call order.
RECORDING_API const std::vector<Call>& calls();
RECORDING_API void clear();

// What the recording functions hand back, so a test can see results passed through
// unchanged: RiLightSourceV's handle, the integer every other function with an integer
// result returns, the text, shader argument and point cloud of the others.
RECORDING_API RtLightHandle lightHandle();
RECORDING_API int intResult();
RECORDING_API const char* textResult();
RECORDING_API SloArg* argResult();
RECORDING_API PtcPointCloud cloudResult();

// Builders for expected calls.
RECORDING_API Parameters counted(RtInt n, RtToken tokens[], RtPointer values[]);
RECORDING_API Parameters noParameters();
RECORDING_API MatrixValues matrixOf(const RtFloat* sixteen);
template <class Function>
const void* address(Function* f) {
    return reinterpret_cast<const void*>(f);
}

}  // namespace recording
