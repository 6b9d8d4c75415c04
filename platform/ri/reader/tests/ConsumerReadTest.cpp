// A RIB file read into a consumer in the process: it receives what a renderer acts on,
// archives expanded and conditions evaluated, each parameter with its declaration in
// force, and the values typed as the library types them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "RibEncoder.h"
#include "RibReader.h"

namespace ri {
namespace {

// Writes down what it receives, one request a line.
class RecordingConsumer final : public RibEncoder {
  public:
    // Only the name goes down here. The newline comes from endRequest, so a request that was never
    // ended would run into the next one and fail the comparison.
    void request(Request request) override { text += requestName(request); }
    // The question mark sets apart a request that arrives by name instead of as an enumerator. No
    // expected text holds one, so a request delivered this way fails its case.
    void request(std::string_view name) override { text += "?" + std::string(name); }
    void endRequest() override { text += "\n"; }
    void integer(RtInt value) override { text += " " + std::to_string(value); }
    void real(RtFloat value) override { text += " " + number(value); }
    void string(std::string_view value) override { text += " \"" + std::string(value) + "\""; }
    // The same kind of marker for a parameter that arrives without a declaration: every parameter
    // in the cases is expected through declaredToken.
    void token(std::string_view value) override { text += " undeclared:" + std::string(value); }
    // Puts down the token as the file spelled it, then class, type, bare name and component count.
    // An inline "vertex float[2] st" thus gives "vertex float[2] st:vertex/float/st/2", while a
    // plain "P" gives "P:vertex/point/P/3".
    void declaredToken(std::string_view value, const ParameterDeclaration& declaration,
                       std::size_t components) override {
        text += " " + std::string(value) + ":" + parameterClassName(declaration.parameterClass) + "/" +
                parameterTypeName(declaration.type) + "/" + declaration.name + "/" + std::to_string(components);
    }
    // The i before the bracket keeps integer arrays apart from reals, which would otherwise print
    // alike: the vertex counts of Curves must come as i[2 3], the two densities as [1 2].
    void integers(const RtInt* values, std::size_t n) override {
        text += " i[";
        for (std::size_t i = 0; i < n; ++i) text += (i ? " " : "") + std::to_string(values[i]);
        text += "]";
    }
    void reals(const RtFloat* values, std::size_t n) override {
        text += " [";
        for (std::size_t i = 0; i < n; ++i) text += (i ? " " : "") + number(values[i]);
        text += "]";
    }
    void strings(const char* const* values, std::size_t n) override {
        text += " s[";
        for (std::size_t i = 0; i < n; ++i) text += (i ? " \"" : "\"") + std::string(values[i]) + "\"";
        text += "]";
    }
    // Recorded just like plain reals, so the expected texts do not tell which of the two calls was
    // made.
    void realShowingType(RtFloat value) override { real(value); }
    void realsShowingType(const RtFloat* values, std::size_t n) override { reals(values, n); }

    std::string text;

  private:
    // Six significant digits, enough for the short values in the cases: 0.5 prints as 0.5 and 360
    // as 360. The longest float in this format is far shorter than the buffer.
    static std::string number(RtFloat value) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
};

std::string readInto(const std::string& rib, std::uint64_t& problems) {
    const std::string path = ::testing::TempDir() + "consumer_read.rib";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read below. Binary mode keeps the newlines as given.
    std::ofstream(path, std::ios::binary) << rib;
    RecordingConsumer consumer;
    ReadOptions options;
    // The procedural case depends on this: it expects the sphere from the archive in place of the
    // Procedural request.
    options.expandProcedurals = true;
    problems = readRibFileInto(path.c_str(), options, consumer);
    return consumer.text;
}

TEST(ConsumerRead, TheConsumerGetsWhatARendererActsOnWithEachDeclaration) {
    // Named with '/', which Windows takes too: a backslash starts an escape in RIB.
    const std::string archive =
        std::filesystem::path(::testing::TempDir() + "consumer_archive.rib").generic_string();
    std::ofstream(archive, std::ios::binary) << "Sphere 1 -1 1 360\n";
    struct Case {
        const char* what;
        std::string rib;
        std::string received;
    };
    // Array lengths follow the primitive. In the first case 2 + 3 vertices take 15 floats of P and
    // 10 of st, and two curves take 2 densities. In the second, two colour samples make Cs two
    // components wide, so two vertices take 4 floats.
    const Case cases[] = {
        {"declarations in force, inline and declared, sized for the primitive",
         "Declare \"density\" \"uniform float\"\n"
         "Curves \"linear\" [2 3] \"nonperiodic\" \"P\" [0 0 0 1 1 1 2 2 2 3 3 3 4 4 4] \"density\" [1 2] "
         "\"vertex float[2] st\" [0 0 1 1 2 2 3 3 4 4]\n",
         "Declare \"density\" \"uniform float\"\n"
         "Curves \"linear\" i[2 3] \"nonperiodic\" P:vertex/point/P/3 [0 0 0 1 1 1 2 2 2 3 3 3 4 4 4] "
         "density:uniform/float/density/1 [1 2] vertex float[2] st:vertex/float/st/2 [0 0 1 1 2 2 3 3 4 4]\n"},
        {"colours of the samples in force",
         "ColorSamples [1 0 0 0 1 1] [1 0 0 1 0 0]\nColor [0.5 1]\n"
         "Curves \"linear\" [2] \"nonperiodic\" \"P\" [0 0 0 1 1 1] \"Cs\" [1 0 0 1]\n",
         "ColorSamples [1 0 0 0 1 1] [1 0 0 1 0 0]\nColor [0.5 1]\n"
         "Curves \"linear\" i[2] \"nonperiodic\" P:vertex/point/P/3 [0 0 0 1 1 1] Cs:varying/color/Cs/2 [1 0 0 1]\n"},
        {"only the branches taken, without the conditional requests",
         "IfBegin \"0\"\nSphere 1 -1 1 360\nElseIf \"1\"\nTranslate 1 2 3\nElse\nTranslate 4 5 6\nIfEnd\n"
         "IfBegin \"1\"\nScale 2 2 2\nIfEnd\n",
         "Translate 1 2 3\nScale 2 2 2\n"},
        {"an inline archive, only where it is read by name",
         "ArchiveBegin \"strand\"\nSphere 1 -1 1 360\nArchiveEnd\nIdentity\nReadArchive \"strand\"\n",
         "Identity\nSphere 1 -1 1 360\n"},
        {"a procedural expanded in an attribute scope of its own",
         "Procedural \"DelayedReadArchive\" [\"" + archive + "\"] [0 1 0 1 0 1]\nIdentity\n",
         "AttributeBegin\nSphere 1 -1 1 360\nAttributeEnd\nIdentity\n"},
        {"no comments, no version", "##RenderMan RIB\nversion 3.04\n# a note\nIdentity\n", "Identity\n"},
    };
    // Both checks carry the name of the case and neither stops the loop, so one run reports all
    // failing cases.
    for (const Case& c : cases) {
        std::uint64_t problems = 0;
        EXPECT_EQ(readInto(c.rib, problems), c.received) << c.what;
        EXPECT_EQ(problems, 0u) << c.what;
    }
}

}  // namespace
}  // namespace ri
