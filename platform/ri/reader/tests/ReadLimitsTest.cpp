// The limits of one read, each met with a small limit: what is reported, where, what
// was replayed up to there, and that nothing after it is read.
#include <gtest/gtest.h>

#include <cstdarg>
#include <fstream>
#include <string>
#include <vector>

#include "ByteSource.h"
#include "Diagnostics.h"
#include "RibParser.h"
#include "RibReader.h"
#include "tests/RibTestSupport.h"

namespace ri {
namespace {

// Feeds RIB held in memory to the reader and compares three results: the text reported, the body
// of the stream written and the problem count. The tests up to the NaN case go through replay,
// which runs the read inside write and leaves its count in problems, so a count has to be checked
// before the next replay overwrites it. The comment test goes the other way: it writes through the
// C interface, then runs tokenizer and parser directly over the result. The texts collected there
// live in a namespace-level vector that has to be emptied before the parser runs.
class ReadLimitsTest : public test::RibFileTest {
  protected:
    // The name scene.rib is just the label that messages begin with; the bytes come from rib,
    // which has to stay alive until write returns.
    test::Written replay(const std::string& rib, const ReadLimits& limits, bool expand = false) {
        ReadOptions options;
        options.limits = limits;
        options.expandProcedurals = expand;
        return write([&] { problems = readRibMemory(rib.data(), rib.size(), "scene.rib", options); });
    }
    // Starts at 0, which is also the count of a read without problems, so it proves nothing before
    // the first replay.
    std::uint64_t problems = 0;
};

// Each case breaks one limit and keeps within the others: 3 + 4 numbers against 6, three strings
// against 2, five loose arguments against 4, and 6 + 5 bytes of text against 10. Comments inside a
// request count as text too, so the second one no longer fits.
TEST_F(ReadLimitsTest, ARequestPastItsLimitsStopsTheFile) {
    ReadLimits limits;
    limits.maxRequestNumbers = 6;
    limits.maxRequestStrings = 2;
    limits.maxRequestArguments = 4;
    limits.maxTextBytes = 10;
    const struct {
        const char* what;
        std::string request;
        std::string message;
        std::string held = "";  // comments read before the limit
    } cases[] = {
        {"numbers in arrays", "Points \"P\" [1 2 3] \"width\" [1 2 3 4]",
         "scene.rib:2: Points: the request's numbers number more than exceeds 6"},
        {"strings", "Surface \"a\" \"b\" [\"c\"]", "scene.rib:2: Surface: the request's strings number more than exceeds 2"},
        {"arguments outside arrays", "Sphere 1 -1 1 360 0", "scene.rib:2: Sphere: the request's arguments number more than exceeds 4"},
        {"text of the strings together", "Surface \"123456\" [\"7890a\"]",
         "scene.rib:2: Surface: the text of the request's strings exceeds 10 bytes"},
        {"comments held inside a request", "Sphere 1\n#12345678\n#12345678\n-1 1 360",
         "scene.rib:4: Sphere: the text of the request's strings exceeds 10 bytes", "#12345678\n"},
    };
    for (const auto& c : cases) {
        const test::Written written = replay("Identity\n" + c.request + "\nReverseOrientation\n", limits);
        EXPECT_EQ(written.errors, c.message + "\n") << c.what;
        EXPECT_EQ(written.body(), "Identity\n" + c.held) << c.what;
        EXPECT_EQ(problems, 1u) << c.what;
    }
    // At the limits, all is well.
    const test::Written written = replay("Points \"P\" [1 2 3 4 5 6]\nSurface \"plastic\" \"Kd\" [1]\n", limits);
    // Both requests together hold 7 numbers and 3 strings, more than the limits of 6 and 2, so
    // this passes only if the counts start afresh with each request.
    EXPECT_EQ(written.errors, "");
    EXPECT_EQ(problems, 0u);
}

// After a problem nothing is replayed up to the next request. Input that is not RIB at
// all is little else, and each run of it counts as one problem, so the limit on problems
// never ends it: past its own limit the file stops, whatever the bytes are and wherever
// they stand. Short of it, reading goes on at the next request.
TEST_F(ReadLimitsTest, InputThatYieldsNoRequestStopsTheFile) {
    ReadLimits limits;
    limits.maxBytesWithoutRequest = 1000;
    // Valid numbers, 1200 bytes of them: behind the '@' that spoils the request they are skipped,
    // and skipped bytes count whether they are readable or not.
    std::string values;
    while (values.size() < 1200) values += "1 2 3 ";
    const struct {
        const char* what;
        std::string junk;
    } cases[] = {
        {"NUL bytes", std::string(1200, '\0')},
        {"reserved binary codes", std::string(1200, '\xff')},
        {"NULs between lines", [] {
             std::string lines;
             while (lines.size() < 1200) lines += std::string(7, '\0') + "\n";
             return lines;
         }()},
        {"the values of a request that failed", "@ " + values},
        {"inside an array", "[" + std::string(1200, '\0')},
    };
    // Searched for as a fragment, because the request named and the line differ from case to case.
    const std::string message = "the input that yields no request after a problem exceeds 1000 bytes";
    // The junk spoils the request it follows.
    const std::string before = "Identity\nReverseOrientation\n";
    // Each junk is used twice. All of it, at least 1200 bytes, passes the limit of 1000: one
    // problem for the spoiled ReverseOrientation and one for the limit, with Sphere never reached.
    // Its first 900 bytes stay below, so only the spoiled request counts and Sphere is replayed.
    for (const auto& c : cases) {
        const test::Written stopped = replay(before + c.junk + "\nSphere 1 -1 1 360\n", limits);
        EXPECT_NE(stopped.errors.find(message), std::string::npos) << c.what << ": " << stopped.errors;
        EXPECT_EQ(stopped.body(), "Identity\n") << c.what;
        EXPECT_EQ(problems, 2u) << c.what << ": " << stopped.errors;
        const test::Written resumed = replay(before + c.junk.substr(0, 900) + "\nSphere 1 -1 1 360\n", limits);
        EXPECT_EQ(resumed.errors.find(message), std::string::npos) << c.what << ": " << resumed.errors;
        EXPECT_EQ(resumed.body(), "Identity\nSphere 1 -1 1 360\n") << c.what;
        EXPECT_EQ(problems, 1u) << c.what << ": " << resumed.errors;
    }
}

TEST_F(ReadLimitsTest, TooManyProblemsGiveUp) {
    ReadLimits limits;
    limits.maxProblems = 3;
    std::string rib = "Sphere 1 -1 1 360\n";
    for (int i = 0; i < 1000; ++i) rib += "Translate 1\n";
    const test::Written written = replay(rib + "Identity\n", limits);
    const std::string wrong = ": Translate: expects a number as argument 2, found nothing\n";
    EXPECT_EQ(written.errors, "scene.rib:2" + wrong + "scene.rib:3" + wrong + "scene.rib:4" + wrong +
                                  "scene.rib:4: too many problems (3), giving up\n");
    EXPECT_EQ(written.body(), "Sphere 1 -1 1 360\n");
    // Four lines are reported but three problems counted: the line about giving up is not a
    // problem of its own.
    EXPECT_EQ(problems, 3u);
}

TEST_F(ReadLimitsTest, BlocksNestedTooDeepGiveUp) {
    ReadLimits limits;
    limits.maxBlockDepth = 2;
    // Balanced blocks cost nothing however many; only the depth counts.
    const test::Written balanced =
        replay("AttributeBegin\nTransformBegin\nTransformEnd\nTransformBegin\nTransformEnd\nAttributeEnd\n", limits);
    // Three blocks were opened, but no more than two at once, so counting openings instead of
    // depth would fail here.
    EXPECT_EQ(balanced.errors, "");
    const test::Written deep = replay("AttributeBegin\nTransformBegin\nAttributeBegin\nSphere 1 -1 1 360\n", limits);
    EXPECT_NE(deep.errors.find("scene.rib:3: AttributeBegin: blocks nested more than 2 deep; giving up\n"),
              std::string::npos)
        << deep.errors;
    EXPECT_EQ(deep.body().find("Sphere"), std::string::npos);
    EXPECT_EQ(problems, 1u);
}

TEST_F(ReadLimitsTest, RequestsAndBytesOfTheWholeReadGiveUp) {
    ReadLimits limits;
    limits.maxRequests = 2;
    test::Written written = replay("Identity\nIdentity\nIdentity\nIdentity\n", limits);
    EXPECT_EQ(written.errors, "scene.rib:3: Identity: more than 2 requests in one read; giving up\n");
    EXPECT_EQ(written.body(), "Identity\nIdentity\n");
    // Back to the defaults first: with maxRequests still 2, the third Identity could end the read
    // for the wrong reason.
    limits = ReadLimits{};
    limits.maxBytes = 10;
    written = replay("Identity\nIdentity\nIdentity\n", limits);
    // The three lines are 27 bytes against a limit of 10. This message belongs to the read as a
    // whole and carries no line number.
    EXPECT_EQ(written.errors, "scene.rib: more than 10 bytes of RIB in one read; giving up\n");
    EXPECT_EQ(problems, 1u);
}

TEST_F(ReadLimitsTest, ArchivesFanningOutStopAtTheLimitOfInputs) {
    // Each level reads the next twice: 2^6 reads of the last, well inside the depth.
    std::vector<std::string> files;
    for (int level = 0; level <= 6; ++level) files.push_back(path() + "_" + std::to_string(level));
    // A file name in a RIB string, where a backslash (a Windows folder's) starts an escape.
    const auto inRib = [](const std::string& name) {
        std::string text;
        for (const char c : name) text += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return "\"" + text + "\"";
    };
    // Each temporary ofstream closes at the end of its statement, so the files are complete on
    // disk before replay opens them.
    for (int level = 0; level < 6; ++level)
        std::ofstream(files[level]) << "ReadArchive " << inRib(files[level + 1]) << "\nReadArchive "
                                    << inRib(files[level + 1]) << "\n";
    std::ofstream(files[6]) << "Sphere 1 -1 1 360\n";
    ReadLimits limits;
    // Without a limit the seven levels would be opened 1 + 2 + 4 + ... + 64 = 127 times, so 20 is
    // sure to be met.
    limits.maxInputs = 20;
    const test::Written written = replay("ReadArchive " + inRib(files[0]) + "\n", limits, true);
    EXPECT_NE(written.errors.find(": more than 20 files and program answers in one read; giving up\n"), std::string::npos)
        << written.errors;
    // The limit is met several archives deep, yet it counts once: giving up ends the enclosing
    // reads too, without a report from each.
    EXPECT_EQ(problems, 1u) << written.errors;
    // scene.rib and six archives on the way down are 7 of the 20 inputs.
    std::size_t spheres = 0;
    // Every Sphere written needs its own opening of the last archive, so there must be fewer than
    // 20; more than none shows that what came before the limit is kept.
    for (std::size_t at = 0; (at = written.body().find("Sphere", at)) != std::string::npos; ++at) ++spheres;
    EXPECT_GT(spheres, 0u);
    EXPECT_LT(spheres, 20u);
}

TEST_F(ReadLimitsTest, AWholeRequestBeforeAnOverlongNameIsReplayed) {
    const test::Written written = replay("WorldBegin\n" + std::string(1000, 'N') + " 1 2 3\nSphere 1 -1 1 360\nWorldEnd\n", {});
    // The message quotes just the first 24 of the 1000 letters. The numbers after the name are
    // skipped with it, and reading resumes at Sphere.
    EXPECT_EQ(written.errors, "scene.rib:2: a request name longer than 128 characters (\"" + std::string(24, 'N') +
                                  "...\")\n");
    EXPECT_EQ(written.body(), "WorldBegin\nSphere 1 -1 1 360\nWorldEnd\n");
    EXPECT_EQ(problems, 1u);
}

TEST_F(ReadLimitsTest, ValuesTheOutputCannotCarryAreProblems) {
    // The length 4 is passed because the literal holds zero bytes: converted as a C string it
    // would end after two.
    const std::string nan = "\244" + std::string("\177\300\0\0", 4);
    const test::Written written =
        replay("Surface \"a\\000b\" \"Kd\" [1]\nSphere " + nan + " -1 1 360\nIdentity\n", {});
    // Both requests are still written although each counts as a problem. The NUL becomes a
    // backslash and three zeros, and that backslash is itself escaped in the output, hence two of
    // them.
    EXPECT_EQ(written.body(), "Surface \"a\\\\000b\" \"Kd\" [1]\nSphere 0 -1 1 360\nIdentity\n");
    EXPECT_EQ(written.errors,
              "scene.rib:1: Surface: a string holds a NUL byte, which a request cannot carry; written as the text "
              "\\000\nscene.rib:2: Sphere: 1 infinite or NaN float values cannot be written as text; wrote the "
              "largest float of their sign (0 for NaN)\n");
    EXPECT_EQ(problems, 2u);
}

// Comment texts as a ReadArchive callback receives them.
std::vector<std::string> seenTexts;
// Ignores the format and takes the first variadic argument as the text, so it fits only a caller
// that passes the whole comment as one string. The vector stores its own copy.
void collect(char*, char* format, ...) {
    va_list args;
    va_start(args, format);
    seenTexts.emplace_back(va_arg(args, const char*));
    va_end(args);
}

TEST_F(ReadLimitsTest, CommentTextsReadBackAsTheyWereWritten) {
    const std::vector<std::string> texts = {"#Include secret", "##RenderMan RIB", " #x", "  #", "# ", "plain", " plain"};
    const test::Written written = write([&] {
        for (const std::string& text : texts) RiArchiveRecord(RI_COMMENT, "%s", text.c_str());
    });
    // A text whose first character after any spaces is '#' gets one extra space: " #x" goes out as
    // "#  #x". Otherwise "#Include secret" would become a line starting with "##". " plain" gets
    // none, so the reader may drop a space only where one was added.
    EXPECT_EQ(written.body(), "# #Include secret\n# ##RenderMan RIB\n#  #x\n#   #\n# # \n#plain\n# plain\n");
    const std::string body = written.body();
    reader::MemorySource source(body.data(), body.size());
    reader::RibTokenizer tokenizer(source);
    reader::Diagnostics diagnostics("comments.rib");
    reader::RibParser parser(tokenizer, diagnostics, collect);
    // The vector outlives the test, so a repeated run in the same process would otherwise find the
    // earlier texts in it.
    seenTexts.clear();
    parser.run();
    EXPECT_EQ(seenTexts, texts);
    EXPECT_EQ(diagnostics.count(), 0u);
}

}  // namespace
}  // namespace ri
