// How fast CurvesV reaches a file as ASCII, binary and gzip RIB, in nanoseconds per
// float value, beside two floors measured on the same floats: formatting them with
// std::to_chars into memory on one thread, and fwrite of their raw bytes. The
// argument of each writer benchmark is the stream's "rib" "threads" option; the
// machine may grant fewer.
//
// Writes into /tmp (or $TMPDIR).
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ri.h"

namespace {

constexpr int kCurves = 100000;
constexpr int kVertices = 12;
// B-spline curves of 12 vertices have 9 segments and so 10 varying values each.
constexpr int kWidthsPerCurve = 10;

struct Hair {
    Hair() : nvertices(kCurves, kVertices) {
        // Deterministic values with the spread of digits real hair has.
        std::uint32_t state = 12345;
        const auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return static_cast<float>(state >> 8) / 16777216.0f;
        };
        P.reserve(static_cast<std::size_t>(kCurves) * kVertices * 3);
        for (int c = 0; c < kCurves; ++c) {
            const float x = next() * 20 - 10, z = next() * 20 - 10;
            for (int v = 0; v < kVertices; ++v) P.insert(P.end(), {x + next() * 0.1f, v * 0.083f + next() * 0.01f, z});
            for (int w = 0; w < kWidthsPerCurve; ++w) width.push_back(0.01f * (1.0f - w / 10.0f) + next() * 1e-4f);
        }
    }
    std::size_t floats() const { return P.size() + width.size(); }

    std::vector<RtInt> nvertices;
    std::vector<RtFloat> P, width;
};

const Hair& hair() {
    static const Hair h;
    return h;
}

std::string outputPath(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/" + name;
}

// Seconds per float value, shown with an SI prefix ("120n" is 120 ns).
void perFloat(benchmark::State& state) {
    state.counters["time_per_float"] =
        benchmark::Counter(static_cast<double>(hair().floats()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void writeCurves(benchmark::State& state, const char* format, const char* compression, const char* file) {
    const Hair& h = hair();
    const std::string path = outputPath(file);
    for (auto _ : state) {
        RiBegin(const_cast<RtToken>(path.c_str()));
        char* f = const_cast<char*>(format);
        char* c = const_cast<char*>(compression);
        RtInt threads = static_cast<RtInt>(state.range(0));
        RiOption(const_cast<RtToken>("rib"), const_cast<RtToken>("format"), &f, const_cast<RtToken>("compression"), &c,
                 const_cast<RtToken>("threads"), &threads, RI_NULL);
        RiBasis(RiBSplineBasis, RI_BSPLINESTEP, RiBSplineBasis, RI_BSPLINESTEP);
        RtToken tokens[] = {RI_P, RI_WIDTH};
        RtPointer values[] = {const_cast<RtFloat*>(h.P.data()), const_cast<RtFloat*>(h.width.data())};
        RiCurvesV(RI_CUBIC, kCurves, const_cast<RtInt*>(h.nvertices.data()), RI_NONPERIODIC, 2, tokens, values);
        RiEnd();
    }
    perFloat(state);
    std::remove(path.c_str());
}

void CurvesAscii(benchmark::State& state) { writeCurves(state, "ascii", "none", "ribwriter-bench.rib"); }
void CurvesBinary(benchmark::State& state) { writeCurves(state, "binary", "none", "ribwriter-bench.rib"); }
void CurvesGzip(benchmark::State& state) { writeCurves(state, "ascii", "gzip", "ribwriter-bench.rib.gz"); }
void CurvesBinaryGzip(benchmark::State& state) { writeCurves(state, "binary", "gzip", "ribwriter-bench.rib.gz"); }

// The text floor: the same floats formatted into memory, one separator each.
void FloorToChars(benchmark::State& state) {
    const Hair& h = hair();
    std::vector<char> text(h.floats() * 17);
    for (auto _ : state) {
        char* out = text.data();
        for (const auto* values : {&h.P, &h.width}) {
            for (RtFloat v : *values) {
                out = std::to_chars(out, out + 16, v).ptr;
                *out++ = ' ';
            }
        }
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    perFloat(state);
}

// The byte floor: the raw floats written to a file.
void FloorFwrite(benchmark::State& state) {
    const Hair& h = hair();
    const std::string path = outputPath("ribwriter-floor.bin");
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) {
            state.SkipWithError("cannot open the output file");
            break;
        }
        std::fwrite(h.P.data(), sizeof(RtFloat), h.P.size(), file);
        std::fwrite(h.width.data(), sizeof(RtFloat), h.width.size(), file);
        std::fclose(file);
    }
    perFloat(state);
    std::remove(path.c_str());
}

}  // namespace

BENCHMARK(FloorToChars)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CurvesAscii)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FloorFwrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CurvesBinary)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CurvesGzip)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CurvesBinaryGzip)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
