// Reading large RIB files, ASCII and binary: the tokenizer alone, and the whole read
// replayed into a binary stream that goes to /dev/null, each in MB/s beside fread of
// the same bytes, the floor no reader can beat.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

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

// Argument: 0 ASCII, 1 binary.
BENCHMARK(BM_Fread)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tokenize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIntoBinaryStream)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
