// End to end: hairgen writes a groom, hairrib turns it into RIB through the real bridge
// and RIB library, and the RIB read back holds the groom's strands, bit for bit.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "HairFileReader.h"
#include "HairFixtures.h"
#include "RibTokenizer.h"

namespace {

struct CurvesRequest {
    std::vector<long> nvertices;
    std::map<std::string, std::vector<std::string>> values;  // numbers as written
};

struct ParsedRib {
    std::vector<std::string> requests;
    std::vector<CurvesRequest> curves;
    std::vector<RibToken> basis;
};

std::vector<std::string> numbersIn(const std::vector<RibToken>& t, size_t& i) {
    std::vector<std::string> numbers;
    if (t[i].kind != RibToken::Open) {
        numbers.push_back(t[i++].text);
        return numbers;
    }
    for (++i; i < t.size() && t[i].kind == RibToken::Number; ++i) numbers.push_back(t[i].text);
    EXPECT_EQ(t[i].kind, RibToken::Close);
    ++i;
    return numbers;
}

ParsedRib parse(const std::string& rib) {
    std::vector<RibToken> t;
    size_t faultAt = 0;
    EXPECT_TRUE(tokenizeRib(rib, t, faultAt)) << "at " << faultAt;
    ParsedRib parsed;
    for (size_t i = 0; i < t.size();) {
        if (t[i].kind != RibToken::Name) {
            ADD_FAILURE() << "argument without a request: " << t[i].text;
            return parsed;
        }
        const std::string request = t[i++].text;
        parsed.requests.push_back(request);
        const size_t first = i;
        while (i < t.size() && t[i].kind != RibToken::Name) ++i;
        if (request == "Basis") parsed.basis.assign(t.begin() + first, t.begin() + i);
        if (request != "Curves") continue;
        size_t at = first;
        CurvesRequest c;
        EXPECT_EQ(t[at++].text, "cubic");
        for (const std::string& n : numbersIn(t, at)) c.nvertices.push_back(std::stol(n));
        EXPECT_EQ(t[at++].text, "nonperiodic");
        while (at < i) {
            const std::string token = t[at++].text;
            c.values[token] = numbersIn(t, at);
        }
        parsed.curves.push_back(std::move(c));
    }
    return parsed;
}

std::string contentsOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A float as the RIB carries it must read back to the very same 32-bit value.
float readBack(const std::string& text) {
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    EXPECT_EQ(*end, '\0') << text;
    return value;
}

template <typename Floats>
void expectSameBits(const std::vector<std::string>& written, const Floats& expected, const char* what) {
    ASSERT_EQ(written.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        const float value = readBack(written[i]);
        ASSERT_EQ(0, std::memcmp(&value, &expected[i], sizeof value))
            << what << " value " << i << ": " << written[i] << " is not " << expected[i];
    }
}

// How the command interpreter names a program of the build folder (the tests run there)
// and a place for output nobody reads, runs a command in another folder, hands back a
// status, and which names stand for standard output besides "-".
#ifdef _WIN32
std::string program(const std::string& name) { return name + ".exe"; }
const std::string kNowhere = "NUL";
std::string inFolder(const std::string& folder, const std::string& name, const std::string& arguments) {
    return "cd /d \"" + folder + "\" && \"" + (std::filesystem::current_path() / name).string() + ".exe\" " + arguments;
}
int statusOf(int raw) { return raw; }
const std::vector<std::string> kStandardOutput = {"-"};
// The programs' messages are text, whose lines end in "\r\n" there.
std::string linesOf(std::string text) {
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
    return text;
}
#else
std::string program(const std::string& name) { return "./" + name; }
const std::string kNowhere = "/dev/null";
std::string inFolder(const std::string& folder, const std::string& name, const std::string& arguments) {
    return "cd '" + folder + "' && '" + (std::filesystem::current_path() / name).string() + "' " + arguments;
}
int statusOf(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1000; }
const std::vector<std::string> kStandardOutput = {"-", "/dev/stdout"};
std::string linesOf(std::string text) { return text; }
#endif

class HairribRibTest : public hair::testing::TempFolder {
  protected:
    int run(const std::string& command) { return statusOf(std::system(command.c_str())); }
};

TEST_F(HairribRibTest, RibCarriesEveryStrandAndPointOfTheGroomExactly) {
    const std::string hairFile = path("groom.hair"), ribFile = path("groom.rib");
    ASSERT_EQ(run(program("hairgen") + " --seed 11 --strands 900 --points 13 --curl 0.3 --noise 0.2 " + hairFile), 0);
    ASSERT_EQ(run(program("hairrib") + " " + hairFile + " " + ribFile + " >" + kNowhere + " 2>" + path("err.txt")), 0);
    EXPECT_EQ(linesOf(contentsOf(path("err.txt"))), "Dez: Loading succesed\n");

    hair::HairData groom;
    std::string error;
    ASSERT_TRUE(hair::readHairFile(hairFile.c_str(), groom, error)) << error;
    const ParsedRib rib = parse(contentsOf(ribFile));

    // Nothing but the hair in one attribute block, procedurals already expanded.
    EXPECT_EQ(std::count(rib.requests.begin(), rib.requests.end(), "Procedural"), 0);
    EXPECT_EQ(std::count(rib.requests.begin(), rib.requests.end(), "AttributeBegin"), 1);
    ASSERT_FALSE(rib.basis.empty());
    EXPECT_EQ(rib.basis[0].text, "catmull-rom");
    EXPECT_GT(rib.curves.size(), 1u);

    std::vector<long> nvertices;
    std::vector<std::string> P, width, Cs, Os;
    for (const CurvesRequest& c : rib.curves) {
        nvertices.insert(nvertices.end(), c.nvertices.begin(), c.nvertices.end());
        for (auto [token, all] : {std::pair{"P", &P}, {"width", &width}, {"Cs", &Cs}, {"Os", &Os}}) {
            ASSERT_TRUE(c.values.count(token)) << token;
            all->insert(all->end(), c.values.at(token).begin(), c.values.at(token).end());
        }
    }
    EXPECT_EQ(nvertices, std::vector<long>(900, 13 + 2));
    std::vector<float> doubledEnds, opacity;
    for (uint32_t s = 0; s < groom.strandCount; ++s) {
        const float* p = &groom.points[3 * 13 * s];
        doubledEnds.insert(doubledEnds.end(), p, p + 3);
        doubledEnds.insert(doubledEnds.end(), p, p + 3 * 13);
        doubledEnds.insert(doubledEnds.end(), p + 3 * 12, p + 3 * 13);
    }
    for (float t : groom.transparency) opacity.insert(opacity.end(), 3, 1 - t);
    expectSameBits(P, doubledEnds, "P");
    expectSameBits(width, groom.thickness, "width");
    expectSameBits(Cs, groom.color, "Cs");
    expectSameBits(Os, opacity, "Os");
}

// Comments after the header say where the hair came from, how many strands it has and
// its bound, the very text hairinfo prints for the same file.
TEST_F(HairribRibTest, RibNotesItsSourceStrandsAndBoundAfterTheHeader) {
    const std::string hairFile = path("groom.hair"), ribFile = path("groom.rib");
    ASSERT_EQ(run(program("hairgen") + " --seed 3 --strands 40 --points 6 --curl 0.3 " + hairFile), 0);
    ASSERT_EQ(run(program("hairinfo") + " " + hairFile + " >" + path("info.txt")), 0);
    const std::string info = linesOf(contentsOf(path("info.txt")));
    const std::size_t boundAt = info.find("\nbound: [");
    ASSERT_NE(boundAt, std::string::npos) << info;
    const std::string boundLine = info.substr(boundAt + 1);
    for (const std::string options : {"", "--gzip"}) {
        ASSERT_EQ(run(program("hairrib") + " " + options + " " + hairFile + " " + ribFile + " >" + kNowhere + " 2>" + kNowhere), 0);
        ASSERT_EQ(run(program("ribexpand") + " " + ribFile + " " + ribFile + ".read"), 0);
        const std::string notes = "# hair file: " + hairFile + "\n# strands: 40\n# " + boundLine;
        const std::string readBack = contentsOf(ribFile + ".read");
        EXPECT_EQ(readBack.rfind("##RenderMan RIB\nversion 3.04\n" + notes, 0), 0u) << options << "\n"
                                                                                  << readBack.substr(0, 300);
    }
}

// The renderer library reports a file it cannot open to the error handler hairrib
// installed in it; the run fails naming the file.
TEST_F(HairribRibTest, UnwritableOutputFailsNamingTheFile) {
    const std::string hairFile = path("g.hair");
    ASSERT_EQ(run(program("hairgen") + " --strands 3 " + hairFile), 0);
    const std::string rib = path("no-such-folder/out.rib");
    EXPECT_EQ(run(program("hairrib") + " " + hairFile + " " + rib + " >" + kNowhere + " 2>" + path("err.txt")), 1);
    const std::string err = linesOf(contentsOf(path("err.txt")));
    EXPECT_NE(err.find("RiBegin: cannot open \"" + rib + "\" for writing"), std::string::npos) << err;
    EXPECT_NE(err.find("Dez: Cannot write " + rib + "\n"), std::string::npos) << err;
}

// Binary and compressed RIB carry the same requests as the ASCII file: the RIB library
// reads each back (ribexpand) into the same ASCII text.
TEST_F(HairribRibTest, BinaryAndGzipReadBackEqualToTheAsciiOutput) {
    const std::string hairFile = path("g.hair");
    ASSERT_EQ(run(program("hairgen") + " --seed 5 --strands 300 --points 9 --curl 0.4 " + hairFile), 0);
    std::map<std::string, std::string> written, readBack;
    for (const std::string options : {"", "--binary", "--gzip", "--binary --gzip"}) {
        const std::string rib = path("g" + std::to_string(written.size()) + ".rib");
        ASSERT_EQ(run(program("hairrib") + " " + options + " " + hairFile + " " + rib + " >" + kNowhere + " 2>" + kNowhere), 0) << options;
        written[options] = contentsOf(rib);
        ASSERT_EQ(run(program("ribexpand") + " " + rib + " " + rib + ".read"), 0) << options;
        readBack[options] = contentsOf(rib + ".read");
    }
    ASSERT_EQ(parse(written[""]).curves.size(), parse(readBack[""]).curves.size());
    EXPECT_NE(readBack[""].find("Curves \"cubic\""), std::string::npos);
    for (const auto& [options, text] : readBack) {
        // Compared as truth values: a difference of a few megabytes is no message.
        EXPECT_TRUE(text == readBack[""]) << options;
        if (!options.empty()) {
            EXPECT_TRUE(written[options] != written[""]) << options;
        }
    }
    // Binary is the compact form; gzip marks its stream with the two magic bytes.
    EXPECT_LT(written["--binary"].size(), written[""].size() * 2 / 3);
    for (const char* compressed : {"--gzip", "--binary --gzip"})
        EXPECT_EQ(written[compressed].substr(0, 2), "\x1f\x8b") << compressed;
}

TEST_F(HairribRibTest, EveryRunStartsWithTheLineFour) {
    const std::string hairFile = path("g.hair");
    ASSERT_EQ(run(program("hairgen") + " --strands 3 " + hairFile), 0);
    for (const std::string& arguments : {std::string(), path("missing.hair"), hairFile + " " + path("g.rib")}) {
        run(program("hairrib") + " " + arguments + " >" + path("out.txt") + " 2>" + kNowhere);
        EXPECT_EQ(linesOf(contentsOf(path("out.txt"))), "4\n") << arguments;
    }
}

// RIB on standard output is RIB alone: the line "4" goes to the error stream then, for
// "-" and for a name of standard output alike. hairgen and hairshape write "-" there too.
TEST_F(HairribRibTest, RibOnStandardOutputIsRibAlone) {
    const std::string hairFile = path("g.hair");
    ASSERT_EQ(run(program("hairgen") + " --strands 3 " + hairFile), 0);
    ASSERT_EQ(run(program("hairrib") + " " + hairFile + " " + path("g.rib") + " >" + kNowhere + " 2>&1"), 0);
    const std::string file = contentsOf(path("g.rib"));
    for (const std::string& output : kStandardOutput) {
        ASSERT_EQ(run(program("hairrib") + " " + hairFile + " " + output + " >" + path("out.txt") + " 2>" + path("err.txt")), 0)
            << output;
        EXPECT_TRUE(contentsOf(path("out.txt")) == file) << output;
        EXPECT_EQ(linesOf(contentsOf(path("err.txt"))), "4\nDez: Loading succesed\n") << output;
    }
    // The groom streamed as it is written to a file.
    ASSERT_EQ(run(inFolder(path(""), "hairgen", "--strands 3 - >" + path("streamed.hair"))), 0);
    EXPECT_TRUE(contentsOf(path("streamed.hair")) == contentsOf(hairFile));
    EXPECT_FALSE(std::ifstream(path("-")).good()) << "no file named \"-\"";
}

}  // namespace
