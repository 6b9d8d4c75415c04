// Looking up the parameters of a shader that declares 100,000 of them: each by name,
// each array's last element, and opening the shader (which builds the name index). A
// linear walk over the records comparing names, which is what a lookup costs without
// the index, runs beside them on the same shader.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "slo.h"

namespace {

constexpr int kParameters = 100000;

std::string parameterName(int i) { return "param" + std::to_string(i); }

// Every fourth parameter an array of 4, the others floats, colors and strings.
const std::string& shaderPath() {
    static const std::string path = [] {
        const std::string file = "/tmp/shaderinfo_bench_wide.sl";
        std::string source = "surface wide(\n";
        for (int i = 0; i < kParameters; ++i) {
            const std::string name = parameterName(i);
            switch (i % 4) {
                case 0: source += "  float " + name + "[4] = {1, 2, 3, 4};\n"; break;
                case 1: source += "  float " + name + " = " + std::to_string(i) + ";\n"; break;
                case 2: source += "  color " + name + " = color \"rgb\" (1, 0.5, 0.25);\n"; break;
                default: source += "  string " + name + " = \"map" + std::to_string(i) + ".tex\";\n"; break;
            }
        }
        source += ") {}\n";
        std::FILE* out = std::fopen(file.c_str(), "wb");
        std::fwrite(source.data(), 1, source.size(), out);
        std::fclose(out);
        return file;
    }();
    return path;
}

std::vector<std::string> allNames() {
    std::vector<std::string> names;
    for (int i = 0; i < kParameters; ++i) names.push_back(parameterName(i));
    return names;
}

void openWide(benchmark::State& state) {
    if (Slo_SetShader(shaderPath().c_str()) != 0 || Slo_GetNArgs() != kParameters)
        state.SkipWithError("the wide shader did not open");
}

void BM_OpenShaderOf100kParameters(benchmark::State& state) {
    for (auto _ : state) openWide(state);
    state.SetItemsProcessed(state.iterations() * kParameters);
    Slo_EndShader();
}
BENCHMARK(BM_OpenShaderOf100kParameters)->Unit(benchmark::kMillisecond);

void BM_GetArgByNameEvery100kParameters(benchmark::State& state) {
    openWide(state);
    const std::vector<std::string> names = allNames();
    for (auto _ : state)
        for (const std::string& name : names) benchmark::DoNotOptimize(Slo_GetArgByName(name.c_str()));
    state.SetItemsProcessed(state.iterations() * kParameters);
    Slo_EndShader();
}
BENCHMARK(BM_GetArgByNameEvery100kParameters)->Unit(benchmark::kMillisecond);

void BM_GetArrayArgElementOfEveryArray(benchmark::State& state) {
    openWide(state);
    std::vector<SloArg*> arrays;
    for (int id = 1; id <= kParameters; id += 4) arrays.push_back(Slo_GetArgById(id));
    for (auto _ : state)
        for (SloArg* array : arrays) benchmark::DoNotOptimize(Slo_GetArrayArgElement(array, 3));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(arrays.size()));
    Slo_EndShader();
}
BENCHMARK(BM_GetArrayArgElementOfEveryArray)->Unit(benchmark::kMillisecond);

// What a lookup by name costs when every record is compared in turn, for 1,000 of the
// names spread over the list (all 100,000 would take tens of seconds).
void BM_LinearWalkBaseline1kOf100kParameters(benchmark::State& state) {
    openWide(state);
    std::vector<std::string> names;
    for (int i = 0; i < kParameters; i += kParameters / 1000) names.push_back(parameterName(i));
    for (auto _ : state) {
        for (const std::string& name : names) {
            for (int id = 1; id <= kParameters; ++id) {
                SloArg* arg = Slo_GetArgById(id);
                if (std::strcmp(arg->name, name.c_str()) == 0) {
                    benchmark::DoNotOptimize(arg);
                    break;
                }
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(names.size()));
    Slo_EndShader();
}
BENCHMARK(BM_LinearWalkBaseline1kOf100kParameters)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
