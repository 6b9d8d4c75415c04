// hairview on a groom of 100,000 strands of 25 points (2.5 million points), as a child
// process from the HAIR file and from hairrib's ASCII RIB of it: wall time, CPU time and
// peak memory, beside the floor of reading the same HAIR file into memory. In process,
// drawing alone (one view and the sheet) on one and two threads. The arguments of
// BM_Hairview: the threads it may use (RI_THREADS), the view (0 front, 1 the sheet) and
// the input (0 the HAIR file, 1 the RIB file).
//
// At production size, as child processes on two threads in one run: a groom of
// 1,000,000 strands of 20 points (a HAIR file of some 640 MB), drawn as the sheet and as
// one view beside hairrib's export of the same file; 10,000,000 strands of two points;
// and RIB files of 1.2 MB and 4.8 MB that instance one object of curves many times over.
// The big inputs are made once per run in a temporary folder and removed after it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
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

// One child run per iteration, on `threads` threads: wall time, CPU time and peak memory.
void measureChild(benchmark::State& state, const std::vector<std::string>& arguments, const fs::path& input,
                  double points, int threads = 2) {
    long peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        const ChildRun run = runChild(arguments, threads);
        if (run.status != 0) {
            state.SkipWithError((arguments[0] + " failed").c_str());
            return;
        }
        peak = std::max(peak, run.peakKilobytes);
        cpu += run.cpuSeconds;
    }
    // The machine may be shared: CPU time is the figure that other load does not inflate.
    state.counters["cpu_s"] = cpu / double(state.iterations());
    state.counters["peak_MB"] = double(peak) / 1024;
    state.counters["input_MB"] = double(fs::file_size(input)) / (1 << 20);
    if (points > 0) state.counters["peak_B_per_point"] = double(peak) * 1024 / points;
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
    measureChild(state, arguments, input, 0, static_cast<int>(state.range(0)));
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

// The production inputs, made the first time a case needs them and removed when the
// program ends: together they take some 1.3 GB of disk.
struct ProductionInputs {
    fs::path folder, bigGroom, twoPointGroom, smallInstances, largeInstances, picture, rib;

    ProductionInputs() {
        folder = fs::temp_directory_path() / ("hairview-bench-production-" + std::to_string(getpid()));
        fs::create_directories(folder);
        bigGroom = folder / "million.hair";
        twoPointGroom = folder / "two-point.hair";
        smallInstances = folder / "instances-1.2MB.rib";
        largeInstances = folder / "instances-4.8MB.rib";
        picture = folder / "picture.png";
        rib = folder / "million.rib";
        writeGroom(bigGroom, 1000000, 20);
        writeGroom(twoPointGroom, 10000000, 2);
        writeInstances(smallInstances, 1200000);
        writeInstances(largeInstances, 4800000);
    }
    ~ProductionInputs() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Grown by hairgen in a child: grown here, the groom's memory would count in the
    // peak the children report, as a process's peak passes to the program it starts.
    static void writeGroom(const fs::path& path, std::uint32_t strands, std::uint32_t points) {
        const hair::GroomSettings settings = groomSettings();
        runChild({besideThisProgram("hairgen").string(), "--strands", std::to_string(strands), "--points",
                  std::to_string(points), "--curl", std::to_string(settings.curl), "--noise",
                  std::to_string(settings.noise), path.string()},
                 2);
    }

    // One object of 100 catmull-rom curves of 8 points, then instances of it on a grid, each in its
    // own attribute block with its own colour, until the file reaches `bytes`.
    static void writeInstances(const fs::path& path, std::size_t bytes) {
        std::ofstream out(path);
        out << "WorldBegin\nBasis \"catmull-rom\" 1 \"catmull-rom\" 1\nObjectBegin 1\nCurves \"cubic\" [";
        for (int c = 0; c < 100; ++c) out << " 8";
        out << "] \"nonperiodic\" \"P\" [";
        for (int c = 0; c < 100; ++c)
            for (int k = 0; k < 8; ++k)
                out << ' ' << (c % 10) * 0.1 + 0.01 * k << ' ' << 0.1 * k << ' ' << (c / 10) * 0.1;
        out << "] \"constantwidth\" [0.005]\nObjectEnd\n";
        for (long i = 0; out.tellp() < std::streamoff(bytes); ++i)
            out << "AttributeBegin Color " << (i % 7) / 7.0 << " 0.3 0.2 Translate " << (i % 300) * 1.1 << " 0 "
                << (i / 300) * 1.1 << " ObjectInstance 1 AttributeEnd\n";
        out << "WorldEnd\n";
    }
};

const ProductionInputs& productionInputs() {
    static const ProductionInputs made;
    return made;
}

// The groom of a million strands: 0 the sheet, 1 the front view, 2 hairrib's export.
void BM_ProductionGroom(benchmark::State& state) {
    const ProductionInputs& inputs = productionInputs();
    const std::string view = besideThisProgram("hairview").string();
    const std::string input = inputs.bigGroom.string();
    switch (state.range(0)) {
        case 0:
            measureChild(state, {view, input, inputs.picture.string()}, inputs.bigGroom, 20e6);
            break;
        case 1:
            measureChild(state, {view, input, inputs.picture.string(), "--view", "front"}, inputs.bigGroom, 20e6);
            break;
        default:
            measureChild(state, {besideThisProgram("hairrib").string(), input, inputs.rib.string()}, inputs.bigGroom,
                         20e6);
            break;
    }
}
BENCHMARK(BM_ProductionGroom)
    ->ArgNames({"sheet0_view1_hairrib2"})
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// Ten million strands of two points, the sheet.
void BM_ProductionTwoPointStrands(benchmark::State& state) {
    const ProductionInputs& inputs = productionInputs();
    measureChild(state,
                 {besideThisProgram("hairview").string(), inputs.twoPointGroom.string(), inputs.picture.string()},
                 inputs.twoPointGroom, 20e6);
}
BENCHMARK(BM_ProductionTwoPointStrands)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The instancing RIB files, the sheet: 0 the 1.2 MB file, 1 the 4.8 MB one. Each
// instance draws 600 points: each of its catmull-rom curves of 8 points is drawn through 6.
void BM_ProductionInstances(benchmark::State& state) {
    const ProductionInputs& inputs = productionInputs();
    const fs::path& input = state.range(0) ? inputs.largeInstances : inputs.smallInstances;
    std::ifstream rib(input);
    const double instances = double(std::count(std::istreambuf_iterator<char>(rib), {}, '\n') - 6);
    measureChild(state, {besideThisProgram("hairview").string(), input.string(), inputs.picture.string()}, input,
                 instances * 600);
}
BENCHMARK(BM_ProductionInstances)
    ->ArgNames({"large"})
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
