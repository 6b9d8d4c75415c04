// hairrib on a groom of 100,000 strands of 25 points, as a child process: wall time,
// nanoseconds per float value written and peak memory, beside the floor of
// formatting the same floats with std::to_chars into memory on one thread, and beside
// what writing and renaming the same bytes costs the file system on its own. The
// arguments of BM_Hairrib: the threads the writer may use (RI_THREADS), whether each
// run replaces the RIB file of the one before or writes a new one, and the encoding
// (0 ASCII, 1 --binary, 2 --gzip, 3 both).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "Groom.h"
#include "HairFileWriter.h"

namespace {

namespace fs = std::filesystem;

struct Groom {
    fs::path folder, hairFile, ribFile;
    hair::HairData data;
    uint64_t floatsWritten = 0;  // every float value the RIB carries
};

uint64_t floatsOf(const hair::HairData& groom) {
    uint64_t floats = 0;
    for (uint32_t s = 0; s < groom.strandCount; ++s) {
        const uint64_t k = groom.pointsOfStrand(s);
        // P with both ends doubled, then width, Cs and Os: one value, three, three per point.
        if (k >= 2) floats += 3 * (k + 2) + k * (1 + 3 + 3);
    }
    return floats;
}

const Groom& groom() {
    static const Groom made = [] {
        Groom g;
        g.folder = fs::temp_directory_path() / ("hairrib-bench-" + std::to_string(getpid()));
        fs::create_directories(g.folder);
        g.hairFile = g.folder / "groom.hair";
        g.ribFile = g.folder / "groom.rib";
        hair::GroomSettings settings;
        settings.strands = 100000;
        settings.pointsPerStrand = 25;
        settings.curl = 0.1f;
        settings.noise = 0.05f;
        g.data = hair::growGroom(settings);
        std::string error;
        if (!hair::writeHairFile(g.hairFile.c_str(), g.data, error)) std::fprintf(stderr, "%s\n", error.c_str());
        g.floatsWritten = floatsOf(g.data);
        return g;
    }();
    return made;
}

using bench::ChildRun;

// hairrib's options for each encoding, and the RIB file each writes: the ASCII one
// is the file the floors compare with.
constexpr int kEncodings = 4;
const char* const kEncodingOptions[kEncodings][2] = {{}, {"--binary"}, {"--gzip"}, {"--binary", "--gzip"}};

fs::path ribFileOf(const Groom& g, int encoding) {
    return encoding == 0 ? g.ribFile : g.folder / ("groom-" + std::to_string(encoding) + ".rib");
}

ChildRun runHairrib(const Groom& g, int threads, int encoding = 0) {
    std::vector<std::string> arguments{bench::besideThisProgram("hairrib").string()};
    for (const char* option : kEncodingOptions[encoding])
        if (option != nullptr) arguments.emplace_back(option);
    arguments.insert(arguments.end(), {g.hairFile.string(), ribFileOf(g, encoding).string()});
    return bench::runChild(arguments, threads);
}

// Nanoseconds per float value over a whole number of runs.
double nsPerFloat(double seconds, const Groom& g, benchmark::State& state) {
    return seconds * 1e9 / (double(g.floatsWritten) * double(state.iterations()));
}

void BM_Hairrib(benchmark::State& state) {
    const Groom& g = groom();
    long peak = 0;
    double wall = 0, cpu = 0;
    const bool replacing = state.range(1) != 0;
    const int encoding = static_cast<int>(state.range(2));
    const fs::path rib = ribFileOf(g, encoding);
    for (auto _ : state) {
        // A new export, or one that replaces the last: putting a file in place of a
        // 234 MB one costs the file system a flush and the old file's pages.
        if (!replacing) {
            state.PauseTiming();
            std::error_code ignored;
            fs::remove(rib, ignored);
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        const ChildRun run = runHairrib(g, static_cast<int>(state.range(0)), encoding);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (run.status != 0) {
            state.SkipWithError("hairrib failed (is IPrman.so beside it?)");
            return;
        }
        peak = std::max(peak, run.peakKilobytes);
        cpu += run.cpuSeconds;
    }
    // The machine may be shared: CPU time is the figure that other load does not inflate.
    state.counters["wall_ns_per_float"] = nsPerFloat(wall, g, state);
    state.counters["cpu_ns_per_float"] = nsPerFloat(cpu, g, state);
    state.counters["peak_MB"] = double(peak) / 1024;
    state.counters["hair_file_MB"] = double(fs::file_size(g.hairFile)) / (1 << 20);
    state.counters["rib_MB"] = double(fs::file_size(rib)) / (1 << 20);
    state.counters["floats"] = double(g.floatsWritten);
}
BENCHMARK(BM_Hairrib)
    ->ArgNames({"threads", "replacing", "encoding"})
    ->ArgsProduct({{1, 2}, {0, 1}, {0}})
    ->ArgsProduct({{1, 2}, {0}, {1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The same float values, in the order the RIB carries them, through std::to_chars
// into a reused memory buffer: no writer can format them faster.
void BM_ToCharsFloor(benchmark::State& state) {
    const Groom& g = groom();
    const hair::HairData& d = g.data;
    std::vector<char> buffer(1 << 20);
    char* const end = buffer.data() + buffer.size();
    char* out = buffer.data();
    auto put = [&](float value) {
        if (end - out < 32) out = buffer.data();
        out = std::to_chars(out, end, value).ptr;
        *out++ = ' ';
    };
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        uint64_t point = 0;
        for (uint32_t s = 0; s < d.strandCount; ++s) {
            const uint64_t k = d.pointsOfStrand(s);
            for (int64_t i = -1; i <= int64_t(k); ++i) {
                const uint64_t at = point + uint64_t(std::clamp<int64_t>(i, 0, int64_t(k) - 1));
                for (int a = 0; a < 3; ++a) put(d.points[3 * at + a]);
            }
            for (uint64_t i = point; i < point + k; ++i) put(d.thickness[i]);
            for (uint64_t i = 3 * point; i < 3 * (point + k); ++i) put(d.color[i]);
            for (uint64_t i = point; i < point + k; ++i)
                for (int a = 0; a < 3; ++a) put(1.0f - d.transparency[i]);
            point += k;
        }
        benchmark::DoNotOptimize(out);
        cpu += double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["wall_ns_per_float"] = nsPerFloat(wall, g, state);
    state.counters["cpu_ns_per_float"] = nsPerFloat(cpu, g, state);
}
BENCHMARK(BM_ToCharsFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// What the file system alone costs for the same output: the bytes of hairrib's RIB,
// already in memory, written beside the name and renamed onto it, replacing the
// file of the run before or as a new file, as hairrib puts its output in place.
void BM_FileSystemFloor(benchmark::State& state) {
    const Groom& g = groom();
    if (!fs::exists(g.ribFile) && runHairrib(g, 1).status != 0) {
        state.SkipWithError("hairrib failed (is IPrman.so beside it?)");
        return;
    }
    std::vector<char> rib(fs::file_size(g.ribFile));
    std::FILE* in = std::fopen(g.ribFile.c_str(), "rb");
    const bool read = in && std::fread(rib.data(), 1, rib.size(), in) == rib.size();
    if (in) std::fclose(in);
    if (!read) {
        state.SkipWithError("cannot read the RIB file");
        return;
    }
    const fs::path target = g.folder / "floor.rib", aside = g.folder / ".floor.rib.tmp";
    const bool replacing = state.range(0) != 0;
    double wall = 0;
    for (auto _ : state) {
        if (!replacing) {
            state.PauseTiming();
            std::error_code ignored;
            fs::remove(target, ignored);
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool written = fd >= 0;
        for (std::size_t at = 0; written && at < rib.size();) {
            const ssize_t n = ::write(fd, rib.data() + at, std::min<std::size_t>(rib.size() - at, 1 << 20));
            written = n > 0;
            at += written ? std::size_t(n) : 0;
        }
        written = fd >= 0 && ::close(fd) == 0 && written && ::rename(aside.c_str(), target.c_str()) == 0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!written) {
            state.SkipWithError("cannot write the floor's file");
            return;
        }
    }
    state.counters["wall_ns_per_float"] = nsPerFloat(wall, g, state);
}
BENCHMARK(BM_FileSystemFloor)
    ->ArgNames({"replacing"})
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(fs::temp_directory_path() / ("hairrib-bench-" + std::to_string(getpid())), ignored);
    return 0;
}
