// The bridge over the real renderer library: what goes through getIPrman() ends up as
// requests in the RIB file, and shaders read back through getISlo().
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "ISlo.h"
#include "LoadedBridge.h"

namespace {

// Reads in binary mode so that line ends stay as written. A file that cannot be opened gives an
// empty string, which makes the searches for requests below fail.
std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using BridgeOverRenderer = LoadedBridge;

// Looks for single requests in the text instead of comparing the whole file, so header lines do
// not matter. It does depend on how the writer prints numbers: 1.f has to appear as 1.
TEST_F(BridgeOverRenderer, RequestsLandInTheRibFile) {
    std::string path = ::testing::TempDir() + "bridge_requests.rib";
    // A file left by an earlier run could otherwise satisfy the searches even if nothing was
    // written now.
    std::remove(path.c_str());

    char rib[] = "rib", format[] = "format", asciiText[] = "ascii", P[] = "P", cubic[] = "cubic",
         nonperiodic[] = "nonperiodic", constantwidth[] = "constantwidth", comment[] = "comment";
    // The value of a string parameter is the address of a char*, so the option below gets &ascii
    // and not the text itself.
    char* ascii = asciiText;
    RtFloat points[12] = {0, 0, 0, 0, 0, 1, 0, 1, 2, 1, 1, 3};
    RtFloat width = 0.125f;
    RtInt nvertices[] = {4};
    RtToken curveTokens[] = {P, constantwidth};
    RtPointer curveValues[] = {points, &width};

    prman->Begin(path.data());
    // Comes right after Begin, before any scene request, because the searches need readable text;
    // in the binary encoding "Translate 1 2 3" would not be found.
    prman->Option(rib, format, &ascii, RI_NULL);
    prman->WorldBegin();
    prman->ArchiveRecord(comment, "100% hair");
    prman->Translate(1.f, 2.f, 3.f);
    prman->SphereV(1.f, -1.f, 1.f, 360.f, 0, nullptr, nullptr);
    prman->CurvesV(cubic, 1, nvertices, nonperiodic, 2, curveTokens, curveValues);
    prman->WorldEnd();
    prman->End();

    // Reading waits for End, after which the renderer has written out and closed the file.
    const std::string text = contentsOf(path);
    EXPECT_NE(text.find("WorldBegin"), std::string::npos) << text;
    EXPECT_NE(text.find("100% hair"), std::string::npos) << text;
    EXPECT_NE(text.find("Translate 1 2 3"), std::string::npos) << text;
    EXPECT_NE(text.find("Sphere 1 -1 1 360"), std::string::npos) << text;
    EXPECT_NE(text.find("Curves \"cubic\" [4] \"nonperiodic\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"constantwidth\" [0.125]"), std::string::npos) << text;
    EXPECT_NE(text.find("WorldEnd"), std::string::npos) << text;
    // The encoding option steers the writer; it is not a request of the scene.
    EXPECT_EQ(text.find("\"format\""), std::string::npos) << text;
    std::remove(path.c_str());
}

// The procedural's bridge is a library of its own, with an object of its own.
TEST_F(BridgeOverRenderer, ProceduralLoadNameIsASecondBridge) {
    os::LibraryHandle second = os::openLibrary("IPrmanDSO.dll");
    ASSERT_NE(second, nullptr) << os::lastLibraryError();
    auto getSecond = reinterpret_cast<IPrman* (*)()>(os::findSymbol(second, "getIPrman"));
    ASSERT_NE(getSecond, nullptr);
    IPrman* other = getSecond();
    ASSERT_NE(other, nullptr);
    // Two libraries mean two objects, so a setting such as expandProcedurals made on one does not
    // change the other.
    EXPECT_NE(other, prman);
    EXPECT_EQ(other->GetVersion(), 1);
    EXPECT_EQ(other, getSecond());
    // From here on other points into a library that may be unloaded and must not be used.
    os::closeLibrary(second);
}

TEST_F(BridgeOverRenderer, ShaderReadsBackThroughGetISlo) {
    const std::string folder = ::testing::TempDir();
    {
        // The inner block closes the stream, so the source is complete on disk before SetShader
        // looks for it.
        std::ofstream source(folder + "bridgeshade.sl");
        source << "surface bridgeshade(float Kd = 0.5; uniform string map = \"hair.tex\";\n"
                  "    varying color tip = color(1, 0, 0); float weights[2] = {3, 4};\n"
                  "    output varying vector dir = vector(0, 1, 0))\n"
                  "{ Ci = Cs; }\n";
    }
    auto getISlo = reinterpret_cast<ISlo* (*)()>(os::findSymbol(library, "getISlo"));
    ASSERT_NE(getISlo, nullptr);
    ISlo* slo = getISlo();
    ASSERT_EQ(slo->SetPath(folder.c_str()), 0);
    ASSERT_EQ(slo->SetShader("bridgeshade"), 0);
    EXPECT_STREQ(slo->GetName(), "bridgeshade");
    EXPECT_STREQ(slo->TypetoStr(slo->GetType()), "surface");
    // Kd, map, tip, weights and dir: an array counts as one parameter, whatever its length.
    ASSERT_EQ(slo->GetNArgs(), 5);

    SloArg* map = slo->GetArgByName("map");
    ASSERT_NE(map, nullptr);
    EXPECT_STREQ(slo->TypetoStr(map->type), "string");
    EXPECT_STREQ(slo->DetailtoStr(map->detail), "uniform");
    ASSERT_NE(map->stringDefaults, nullptr);
    EXPECT_STREQ(map->stringDefaults[0], "hair.tex");

    // Ids count from 1 in declaration order, so weights, declared fourth, has id 4 and dir has id
    // 5.
    SloArg* weights = slo->GetArgById(4);
    ASSERT_NE(weights, nullptr);
    EXPECT_STREQ(weights->name, "weights");
    ASSERT_EQ(weights->arrayLength, 2);
    // Element indices count from 0, unlike ids: index 1 of {3, 4} is the element whose default is
    // 4.
    SloArg* second = slo->GetArrayArgElement(weights, 1);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->floatDefaults, nullptr);
    EXPECT_EQ(second->floatDefaults[0], 4.f);

    SloArg* dir = slo->GetArgById(5);
    ASSERT_NE(dir, nullptr);
    EXPECT_STREQ(slo->StortoStr(dir->storage), "output parameter");
    EXPECT_STREQ(slo->DetailtoStr(dir->detail), "varying");
    EXPECT_STREQ(slo->TypetoStr(dir->type), "vector");

    // Ends the shader's data; map, weights, second and dir are not read after this.
    slo->EndShader();
    EXPECT_EQ(slo->GetNArgs(), 0);
    EXPECT_NE(slo->SetShader("no such shader"), 0);
    std::remove((folder + "bridgeshade.sl").c_str());
}

}  // namespace
