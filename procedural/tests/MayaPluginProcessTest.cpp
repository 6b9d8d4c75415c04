// The procedural inside a process of the Maya renderer plug-in, which holds the plug-in's
// RenderMan Interface and no renderer library: a "#RFM#" procedural goes through the
// plug-in's bridge, whose RI calls write into the plug-in's open stream and whose
// RxOption answers from it. Runs in build/bin, where the procedural, both bridges and the
// hair library sit side by side.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "HairFileWriter.h"
#include "IPrman.h"
#include "os/Platform.h"
#include "reader/RibReader.h"
#include "ri.h"
#include "FileText.h"

namespace {

using test_support::readFile;

// Strands of every Curves request in an ASCII RIB text.
size_t curvesIn(const std::string& rib) {
    static const std::regex kCurves(R"re(Curves "[a-z]+" \[([0-9 ]+)\])re");
    size_t strands = 0;
    for (auto m = std::sregex_iterator(rib.begin(), rib.end(), kCurves); m != std::sregex_iterator(); ++m) {
        std::istringstream counts((*m)[1]);
        for (int count = 0; counts >> count;) ++strands;
    }
    return strands;
}

bool rendererLibraryLoaded() { return os::isLibraryLoaded("libprman.dll"); }

TEST(MayaPluginProcess, MarkedProceduralsWriteIntoThePluginsStreamAndItAnswersRxOption) {
    ASSERT_FALSE(rendererLibraryLoaded());
    const std::string folder = ::testing::TempDir();
    const std::string hairFile = folder + "maya_plugin_process.hair";
    const std::string ribFile = folder + "maya_plugin_process.rib";
    hair::HairData groom;
    groom.strandCount = 3;
    groom.pointCount = 12;
    groom.arrays = hair::kPointsArray;
    groom.defaultSegments = 3;
    for (int strand = 0; strand < 3; ++strand)
        for (int point = 0; point < 4; ++point)
            groom.points.insert(groom.points.end(), {float(strand), float(point), 0});
    std::string error;
    ASSERT_TRUE(hair::writeHairFile(hairFile.c_str(), groom, error)) << error;

    RiBegin(const_cast<RtToken>(ribFile.c_str()));
    RtFloat rate = 0.25f;
    RiOption(const_cast<RtToken>("user"), "float shadingrate", &rate, RI_NULL);
    // Named with "/" in the RIB string, where "\\" would escape the next character.
    const std::string scene = "WorldBegin\nProcedural \"DynamicLoad\" [\"corvaneDSO.dll\" \"#RFM#" +
                              std::filesystem::path(hairFile).generic_string() + "\"] [-9 9 -9 9 -9 9]\nWorldEnd\n";
    ri::ReadOptions options;
    options.expandProcedurals = true;
    EXPECT_EQ(ri::readRibMemory(scene.data(), scene.size(), "scene", options), 0);

    // The bridge the procedural took, asked while the plug-in's stream is still open.
    os::LibraryHandle bridge = os::openLibrary("IPrmanRMS.dll");
    ASSERT_NE(bridge, nullptr) << os::lastLibraryError();
    auto getIPrman = reinterpret_cast<IPrman* (*)()>(os::findSymbol(bridge, "getIPrman"));
    ASSERT_NE(getIPrman, nullptr);
    char query[] = "user:shadingrate";
    float answer = 0.0f;
    RxInfoType_t type = RxInfoMatrix;
    int count = 0;
    EXPECT_EQ(getIPrman()->RxOption(query, &answer, sizeof answer, &type, &count), 0);
    EXPECT_EQ(answer, 0.25f);
    EXPECT_EQ(count, 1);
    os::closeLibrary(bridge);
    RiEnd();

    EXPECT_EQ(curvesIn(readFile(ribFile)), 3u);
    // Nothing brought the renderer library in: the marker chose the plug-in's bridge.
    EXPECT_FALSE(rendererLibraryLoaded());
    std::remove(hairFile.c_str());
    std::remove(ribFile.c_str());
}

}  // namespace
