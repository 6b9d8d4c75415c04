// hairview on a groom of 100,000 strands of 25 points (2.5 million points), as a child
// process from the HAIR file and from hairrib's ASCII RIB of it: wall time, CPU time and
// peak memory, beside the floor of reading the same HAIR file into memory. In process,
// drawing alone (one view and the sheet) on one and two threads. The arguments of
// BM_Hairview: the threads it may use (RI_THREADS), the view (0 front, 1 the sheet) and
// the input (0 the HAIR file, 1 the RIB file).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "Groom.h"
#include "HairFileReader.h"
#include "HairFileWriter.h"
#include "HairInput.h"
#include "Picture.h"

namespace {

namespace fs = std::filesystem;

struct Groom {
    fs::path folder, hairFile, ribFile, picture;
};

using bench::besideThisProgram;
using bench::ChildRun;
using bench::runChild;

hair::GroomSettings groomSettings() {
    hair::GroomSettings settings;
    settings.strands = 100000;
    settings.pointsPerStrand = 25;
    settings.curl = 0.1f;
    settings.noise = 0.05f;
    return settings;
}

const Groom& groom() {
    static const Groom made = [] {
        Groom g;
        g.folder = fs::temp_directory_path() / ("hairview-bench-" + std::to_string(getpid()));
        fs::create_directories(g.folder);
        g.hairFile = g.folder / "groom.hair";
        g.ribFile = g.folder / "groom.rib";
        g.picture = g.folder / "groom.png";
        std::string error;
        if (!hair::writeHairFile(g.hairFile.c_str(), hair::growGroom(groomSettings()), error))
            std::fprintf(stderr, "%s\n", error.c_str());
        runChild({besideThisProgram("hairrib").string(), g.hairFile.string(), g.ribFile.string()}, 2);
        return g;
    }();
    return made;
}

void BM_Hairview(benchmark::State& state) {
    const Groom& g = groom();
    const bool sheet = state.range(1) != 0;
    const fs::path& input = state.range(2) ? g.ribFile : g.hairFile;
    if (!fs::exists(input)) {
        state.SkipWithError("no input (is IPrman.so beside hairrib?)");
        return;
    }
    std::vector<std::string> arguments{besideThisProgram("hairview").string(), input.string(), g.picture.string()};
    if (!sheet) arguments.insert(arguments.end(), {"--view", "front"});
    long peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        const ChildRun run = runChild(arguments, static_cast<int>(state.range(0)));
        if (run.status != 0) {
            state.SkipWithError("hairview failed");
            return;
        }
        peak = std::max(peak, run.peakKilobytes);
        cpu += run.cpuSeconds;
    }
    // The machine may be shared: CPU time is the figure that other load does not inflate.
    state.counters["cpu_s"] = cpu / double(state.iterations());
    state.counters["peak_MB"] = double(peak) / 1024;
    state.counters["input_MB"] = double(fs::file_size(input)) / (1 << 20);
}
BENCHMARK(BM_Hairview)
    ->ArgNames({"threads", "sheet", "rib"})
    ->ArgsProduct({{1, 2}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The floor of any picture of the groom: reading its HAIR file into memory.
void BM_ReadHairFloor(benchmark::State& state) {
    const Groom& g = groom();
    double cpu = 0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        hair::HairData hair;
        std::string error;
        if (!hair::readHairFile(g.hairFile.c_str(), hair, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(hair.points.data());
        cpu += double(std::clock() - start) / CLOCKS_PER_SEC;
    }
    state.counters["cpu_s"] = cpu / double(state.iterations());
}
BENCHMARK(BM_ReadHairFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Drawing alone, the groom already in memory: one view, or the sheet of four.
void BM_Draw(benchmark::State& state) {
    static const hairview::StrandSet strands = hairview::strandsOfHair(hair::growGroom(groomSettings()));
    hairview::PictureSettings settings;
    settings.threads = static_cast<unsigned>(state.range(0));
    if (state.range(1) == 0) settings.view = hairview::View::Front;
    double cpu = 0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        const hairview::Image image = hairview::drawPicture(strands, settings);
        benchmark::DoNotOptimize(image.rgb.data());
        cpu += double(std::clock() - start) / CLOCKS_PER_SEC;
    }
    state.counters["cpu_s"] = cpu / double(state.iterations());
    state.counters["segments_per_s"] = benchmark::Counter(
        double(strands.pointCount() - strands.strandCount()) * (state.range(1) ? 4 : 1) * double(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Draw)
    ->ArgNames({"threads", "sheet"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
