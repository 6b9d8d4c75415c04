// Cost of bending one strand, per point, beside the least any bend must do: two
// point-times-matrix products and a blend per point.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/hairsystem/PrototypeShape.h"
#include "platform/hairsystem/ShaperLibrary.h"

namespace {

constexpr int kRings = 100;
constexpr int kPointsPerRing = 10;
constexpr int kPoints = kRings * kPointsPerRing;

// A tube of unit height, ring after ring from root to tip, as prototypes usually are.
hairsystem::PrototypeMesh tubePrototype(bool withNormals) {
    hairsystem::PrototypeMesh mesh;
    for (int r = 0; r < kRings; ++r) {
        for (int k = 0; k < kPointsPerRing; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / kPointsPerRing;
            const float y = static_cast<float>(r) / (kRings - 1);
            mesh.points.push_back({0.05f * std::cos(a), y, 0.05f * std::sin(a)});
            if (withNormals) mesh.normals.push_back({std::cos(a), 0, std::sin(a)});
        }
    }
    return mesh;
}

hairsystem::StrandValues curledValues() {
    hairsystem::StrandValues values;
    values.setFloat("polar", 0.3f);
    values.setFloat("inclination", 0.4f);
    values.setFloat("baseCurl", 0.8f);
    values.setFloat("tipCurl", 0.3f);
    values.setFloat("twist", 0.7f);
    values.setFloat("baseWidth", 1.0f);
    values.setFloat("tipWidth", 0.3f);
    return values;
}

void perPoint(benchmark::State& state) {
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(kPoints), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

hairsystem::ShaperLibrary& library() {
    static std::unique_ptr<hairsystem::ShaperLibrary> loaded = [] {
        std::string error;
        auto opened = hairsystem::ShaperLibrary::open(error);
        if (!opened) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        return opened;
    }();
    return *loaded;
}

// The whole call as the hair system makes it: values read, chain built, points (and
// normals) bent. Each pass starts from the prototype again, and that copy is counted.
void deformStrand(benchmark::State& state, bool withNormals) {
    const int frames = static_cast<int>(state.range(0));
    hairsystem::PrototypeMesh prototype = tubePrototype(withNormals);
    std::string error;
    auto shape = hairsystem::PrototypeShape::create(library(), prototype, frames, error);
    if (!shape) {
        state.SkipWithError(error.c_str());
        return;
    }
    hairsystem::StrandValues values = curledValues();
    hairsystem::PrototypeMesh strand = prototype;
    PrimitiveVariableMap variables;
    for (auto _ : state) {
        std::copy(prototype.points.begin(), prototype.points.end(), strand.points.begin());
        std::copy(prototype.normals.begin(), prototype.normals.end(), strand.normals.begin());
        shape->shapeStrand(values, strand, variables);
        benchmark::DoNotOptimize(strand.points.data());
    }
    perPoint(state);
}

void BM_Deform(benchmark::State& state) { deformStrand(state, false); }
void BM_DeformWithNormals(benchmark::State& state) { deformStrand(state, true); }

// The floor: for every point the two frame products and the blend, and nothing else.
void BM_Floor(benchmark::State& state) {
    const hairsystem::PrototypeMesh prototype = tubePrototype(false);
    std::vector<Vec3f> out(prototype.points.size());
    Matrix4f a = kIdentity4f;
    Matrix4f b = kIdentity4f;
    a.rows[0] = {0.9f, 0.1f, 0.0f, 0.0f};
    b.rows[1] = {0.2f, 0.95f, 0.1f, 0.0f};
    b.rows[3] = {0.1f, 0.5f, 0.0f, 1.0f};
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        for (size_t i = 0; i < prototype.points.size(); ++i) {
            const Vec3f& p = prototype.points[i];
            const float f = p.y;
            out[i] = (1.0f - f) * transformPoint(p, a) + f * transformPoint(p, b);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    perPoint(state);
}

}  // namespace

BENCHMARK(BM_Floor);
BENCHMARK(BM_Deform)->Arg(10)->Arg(20);
BENCHMARK(BM_DeformWithNormals)->Arg(10)->Arg(20);
BENCHMARK_MAIN();
