// Reading large RIB files, ASCII and binary: the tokenizer alone, and the whole read
// replayed into a binary stream that goes to /dev/null, each in MB/s beside fread of
// the same bytes, the floor no reader can beat. Then what production frames and hostile
// files cost: many members read from one zip cache, and bytes that are not RIB at all.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ZipBytes.h"

#include "reader/ByteSource.h"
#include "reader/RibReader.h"
#include "reader/RibTokenizer.h"
#include "ri.h"

namespace {

// 20,000 cubic curves of 13 vertices with "P" and "width": hair as it is written.
constexpr int kCurves = 20000;
constexpr int kVertices = 13;

std::string writeHair(bool binary) {
    const std::string path = std::string("/tmp/ribreader_bench_") + (binary ? "binary" : "ascii") + ".rib";
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    std::vector<RtInt> nvertices(kCurves, kVertices);
    std::vector<RtFloat> points(std::size_t(kCurves) * kVertices * 3);
    for (RtFloat& p : points) p = coordinate(random);
    // Bezier, step 3: 13 vertices make 4 segments, 5 varying values per curve.
    std::vector<RtFloat> widths(std::size_t(kCurves) * 5, 0.01f);
    RiBegin(const_cast<RtToken>(path.c_str()));
    RtToken format = const_cast<RtToken>(binary ? "binary" : "ascii");
    RiOption(const_cast<RtToken>("rib"), "format", &format, RI_NULL);
    RiWorldBegin();
    // In batches, as hair is emitted chunk by chunk.
    constexpr int kBatch = 1000;
    for (int first = 0; first < kCurves; first += kBatch) {
        RtToken tokens[] = {const_cast<RtToken>("P"), const_cast<RtToken>("width")};
        RtPointer values[] = {points.data() + std::size_t(first) * kVertices * 3,
                              widths.data() + std::size_t(first) * 5};
        RiCurvesV(const_cast<RtToken>("cubic"), kBatch, nvertices.data(), const_cast<RtToken>("nonperiodic"), 2, tokens,
                  values);
    }
    RiWorldEnd();
    RiEnd();
    return path;
}

const std::string& hairFile(bool binary) {
    static const std::string ascii = writeHair(false);
    static const std::string binaryFile = writeHair(true);
    return binary ? binaryFile : ascii;
}

long fileSize(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fclose(file);
    return size;
}

void BM_Fread(benchmark::State& state) {
    const std::string& path = hairFile(state.range(0) != 0);
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        std::size_t total = 0;
        for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;) total += n;
        std::fclose(file);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

void BM_Tokenize(benchmark::State& state) {
    const std::string& path = hairFile(state.range(0) != 0);
    for (auto _ : state) {
        std::string why;
        auto source = ri::reader::openFileSource(path, &why);
        ri::reader::RibTokenizer tokenizer(*source);
        ri::reader::Token token;
        std::size_t tokens = 0;
        for (tokenizer.next(token); token.kind != ri::reader::TokenKind::End; tokenizer.next(token)) ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

void BM_ReadIntoBinaryStream(benchmark::State& state) {
    const std::string& path = hairFile(state.range(0) != 0);
    for (auto _ : state) {
        RiBegin(const_cast<RtToken>("/dev/null"));
        RtToken format = const_cast<RtToken>("binary");
        RiOption(const_cast<RtToken>("rib"), "format", &format, RI_NULL);
        const int problems = ri::readRibFile(path.c_str(), ri::ReadOptions{});
        RiEnd();
        if (problems != 0) state.SkipWithError("the file did not read cleanly");
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

// A frame reads `reads` members of a stored zip cache of `members` members, each once,
// into /dev/null: the cost of taking a member from a zip, by the size of its directory.
void BM_ZipMemberReads(benchmark::State& state) {
    const int members = static_cast<int>(state.range(0));
    const int reads = static_cast<int>(state.range(1));
    const std::string zip = "/tmp/ribreader_bench_cache.zip";
    std::vector<test_support::ZipMember> contents;
    for (int i = 0; i < members; ++i)
        contents.push_back({"renderman/scene/rib/job/shape" + std::to_string(i) + ".job.rib", "Sphere 1 -1 1 360\n"});
    std::ofstream(zip, std::ios::binary) << test_support::zipFile(contents);
    std::string frame = "WorldBegin\n";
    for (int i = 0; i < reads; ++i)
        frame += "ReadArchive \"" + zip + "!" + contents[std::size_t(i) * members / reads].name + "\"\n";
    frame += "WorldEnd\n";
    for (auto _ : state) {
        RiBegin(const_cast<RtToken>("/dev/null"));
        ri::ReadOptions options;
        options.expandProcedurals = true;
        const int problems = ri::readRibMemory(frame.data(), frame.size(), "frame.rib", options);
        RiEnd();
        if (problems != 0) state.SkipWithError("the frame did not read cleanly");
    }
    state.counters["reads"] = benchmark::Counter(double(reads) * state.iterations(), benchmark::Counter::kIsRate);
}

// 64 MiB that are not RIB: NUL bytes (as a gzip of NULs inflates to), then random bytes
// (as a device's or a binary file's contents), in MB/s beside the tokenizer's on RIB.
void BM_ReadBytesThatAreNotRib(benchmark::State& state) {
    std::string junk(std::size_t(64) << 20, '\0');
    if (state.range(0) != 0) {
        std::mt19937 random(11);
        for (char& c : junk) c = static_cast<char>(random());
    }
    // Its problems would time the terminal: they go to /dev/null meanwhile.
    const int kept = ::dup(STDERR_FILENO);
    const int discard = ::open("/dev/null", O_WRONLY);
    ::dup2(discard, STDERR_FILENO);
    for (auto _ : state) {
        RiBegin(const_cast<RtToken>("/dev/null"));
        benchmark::DoNotOptimize(ri::readRibMemory(junk.data(), junk.size(), "junk", ri::ReadOptions{}));
        RiEnd();
    }
    ::dup2(kept, STDERR_FILENO);
    ::close(kept);
    ::close(discard);
    state.SetBytesProcessed(state.iterations() * std::int64_t(junk.size()));
}

// Argument: 0 ASCII, 1 binary.
BENCHMARK(BM_Fread)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tokenize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIntoBinaryStream)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// Arguments: members in the zip, members read.
BENCHMARK(BM_ZipMemberReads)->Args({300, 300})->Args({10000, 1000})->Unit(benchmark::kMillisecond);
// Argument: 0 NUL bytes, 1 random bytes.
BENCHMARK(BM_ReadBytesThatAreNotRib)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
