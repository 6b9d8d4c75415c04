// Procedurals: the built-in ones are written for the renderer; a caller's own is
// expanded into the stream at once.
#include "RibTestSupport.h"

namespace ri::test {
namespace {

struct Calls {
    std::vector<std::string> log;
};
// The callbacks are plain function pointers and cannot capture the fixture, so they reach the
// running test's log through this global.
Calls* gCalls = nullptr;

// Only logs the call and releases nothing, as the tests pass static arrays. The data must be a C
// string, and gCalls must be set.
void countingFree(RtPointer data) { gCalls->log.push_back(std::string("free ") + static_cast<const char*>(data)); }

class Procedurals : public RibFileTest {
  protected:
    void SetUp() override { gCalls = &calls; }
    // The log dies with the fixture, so the pointer to it is cleared first.
    void TearDown() override { gCalls = nullptr; }
    Calls calls;
};

TEST_F(Procedurals, BuiltInProceduralsAreWrittenAsRequests) {
    static RtBound bound = {-1, 1, -1, 1, 0, 2.5f};
    static const char* archive[] = {"hair.rib"};
    // The quotes inside the second string have to come out escaped, or they would end the string
    // early in the stream.
    static const char* program[] = {"gen --fast", "a \"b\""};
    static const char* library[] = {"corvaneDSO.dll", "#RFM#/data/hair.dat"};
    const Written w = write([] {
        RiProcedural(archive, bound, RiProcDelayedReadArchive, nullptr);
        RiProcedural(program, bound, RiProcRunProgram, nullptr);
        RiProcedural(library, bound, RiProcDynamicLoad, nullptr);
    });
    EXPECT_EQ(w.body(),
              "Procedural \"DelayedReadArchive\" [\"hair.rib\"] [-1 1 -1 1 0 2.5]\n"
              "Procedural \"RunProgram\" [\"gen --fast\" \"a \\\"b\\\"\"] [-1 1 -1 1 0 2.5]\n"
              "Procedural \"DynamicLoad\" [\"corvaneDSO.dll\" \"#RFM#/data/hair.dat\"] [-1 1 -1 1 0 2.5]\n");
    EXPECT_EQ(w.errors, "");
}

TEST_F(Procedurals, TheDataIsFreedOnceWrittenOrExpanded) {
    static RtBound bound = {0, 1, 0, 1, 0, 1};
    static char data[] = "built-in";
    static char mine[] = "own";
    const Written w = write([] {
        RiProcedural(nullptr, bound, RiProcDelayedReadArchive, nullptr);  // no data: reported
        char* archive[] = {data};
        // The free function is handed the pointer given to RiProcedural, here an array of strings
        // and not a string, so the lambda ignores it and passes on the text itself.
        RiProcedural(archive, bound, RiProcDelayedReadArchive, [](RtPointer) { countingFree(data); });
        RiProcedural(
            mine, nullptr,
            [](RtPointer p, RtFloat detail) {
                // std::to_string prints six decimals, hence the "1.000000" expected in the log for
                // a detail of 1.
                gCalls->log.push_back(std::string("subdivide ") + static_cast<const char*>(p) + " " +
                                      std::to_string(detail));
                RiSphere(1, -1, 1, 360, RI_NULL);
            },
            countingFree);
    });
    EXPECT_EQ(w.body(), "Procedural \"DelayedReadArchive\" [\"built-in\"] [0 1 0 1 0 1]\nSphere 1 -1 1 360\n");
    // The order matters: a caller's own data is freed after its subdivision has used it. The first
    // call, with null data, leaves no entry.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"free built-in", "subdivide own 1.000000", "free own"}));
    EXPECT_NE(w.errors.find("RiProcedural:"), std::string::npos);
}

TEST_F(Procedurals, CallingABuiltInWithNothingToRunEmitsNothing) {
    static const char* archive[] = {"/nonexistent/hair.rib"};
    static const char* program[] = {"/nonexistent/program", "data"};
    static const char* library[] = {"/nonexistent/library.dll", "parameters"};
    const Written w = write([] {
        // Called directly, a built-in runs instead of being written as a request. None of these
        // paths exists, so each call has to report its failure and add nothing to the stream.
        RiProcDelayedReadArchive(archive, 1.0f);
        RiProcRunProgram(program, 1.0f);
        RiProcDynamicLoad(library, 1.0f);
    });
    EXPECT_EQ(w.body(), "");
    EXPECT_NE(w.errors.find("DelayedReadArchive: cannot open"), std::string::npos);
    EXPECT_NE(w.errors.find("RunProgram \"/nonexistent/program\": cannot start"), std::string::npos);
    EXPECT_NE(w.errors.find("DynamicLoad \"/nonexistent/library.dll\": cannot load it"), std::string::npos);
}

}  // namespace
}  // namespace ri::test
