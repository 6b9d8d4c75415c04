// What the static bridge library offers a 32-bit process and what it needs from one: its
// two factories and nothing else, and no renderer library, since the RIB client it
// forwards to is inside it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BridgeVariant.h"
#include "ElfImage.h"
#include "ISlo.h"
#include "os/Platform.h"
#include "slo.h"

extern "C" IPrman* getIPrman();
extern "C" ISlo* getISlo();

namespace {

std::string bridgePath() { return os::modulePathOf(reinterpret_cast<const void*>(&getIPrman)); }

TEST(StaticBridgeExports, LibraryIsTheLoadNameBesideThisProgram) {
    const std::string path = bridgePath();
    EXPECT_EQ(path.substr(path.find_last_of('/') + 1), "IPrman.so");
    os::LibraryHandle library = os::openLibrary("IPrman.dll");
    ASSERT_NE(library, nullptr) << os::lastLibraryError();
    auto get = reinterpret_cast<IPrman* (*)()>(os::findSymbol(library, "getIPrman"));
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get(), getIPrman());
    EXPECT_EQ(get(), get());
    os::closeLibrary(library);
}

TEST(StaticBridgeExports, DynamicSymbolTableHoldsExactlyTheTwoFactories) {
    ElfImage image = readElfImage(bridgePath());
    ASSERT_EQ(image.error, "");
    std::sort(image.exports.begin(), image.exports.end());
    EXPECT_EQ(image.exports, (std::vector<std::string>{"getIPrman", "getISlo"}));
}

TEST(StaticBridgeExports, ClientFunctionsAndThePointCloudObjectCannotBeReached) {
    os::LibraryHandle library = os::openLibrary("IPrman.dll");
    ASSERT_NE(library, nullptr) << os::lastLibraryError();
    for (const char* name : {"RiBegin", "RiOptionV", "RiCurvesV", "RI_FILE", "Slo_SetPath", "getIPointCloud"})
        EXPECT_EQ(os::findSymbol(library, name), nullptr) << name;
    auto getISlo = reinterpret_cast<ISlo* (*)()>(os::findSymbol(library, "getISlo"));
    ASSERT_NE(getISlo, nullptr);
    EXPECT_NE(getISlo(), nullptr);
    EXPECT_EQ(getISlo(), getISlo());
    os::closeLibrary(library);
}

// Its point-cloud object is not merely unexported: this build has none. Seen in the full
// symbol table, where the two objects it does have show that the look is not blind.
TEST(StaticBridgeExports, LibraryHoldsNoPointCloudObject) {
    const ElfImage image = readElfImage(bridgePath());
    ASSERT_EQ(image.error, "");
    if (image.symbols.empty()) GTEST_SKIP() << "the library was stripped of its symbol table";
    const auto mentions = [&](const char* text) {
        return std::any_of(image.symbols.begin(), image.symbols.end(),
                           [&](const ElfImage::Symbol& symbol) { return symbol.name.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(mentions("Prman_Impl"));
    EXPECT_TRUE(mentions("Slo_Impl"));
    EXPECT_FALSE(mentions("IPointCloud_impl"));
    EXPECT_FALSE(mentions("getIPointCloud"));
}

// The bridge binds to the client inside it, never to Ri or Slo_ functions the process
// itself offers: this program links a client of its own, and each keeps its own state.
TEST(StaticBridgeExports, ShaderInfoReachesTheClientInsideTheBridge) {
    ISlo* slo = getISlo();
    const std::string ownPath = Slo_GetPath();
    ASSERT_EQ(slo->SetPath("bridge:shaders"), 0);
    EXPECT_STREQ(slo->GetPath(), "bridge:shaders");
    EXPECT_EQ(Slo_GetPath(), ownPath);
}

TEST(StaticBridgeExports, NeedsNoRendererLibrary) {
    const ElfImage image = readElfImage(bridgePath());
    ASSERT_EQ(image.error, "");
    for (const std::string& library : image.needed) {
        EXPECT_EQ(library.find("prman"), std::string::npos) << library;
        EXPECT_EQ(library.find("RenderMan"), std::string::npos) << library;
    }
    // Nor does this process load one when the bridge writes RIB.
    IPrman* prman = getIPrman();
    const std::string file = ::testing::TempDir() + "static_bridge_needs_no_renderer.rib";
    prman->Begin(const_cast<RtToken>(file.c_str()));
    prman->WorldBegin();
    prman->SphereV(1, -1, 1, 360, 0, nullptr, nullptr);
    prman->WorldEnd();
    prman->End();
    std::FILE* written = std::fopen(file.c_str(), "rb");
    ASSERT_NE(written, nullptr) << file;
    std::fclose(written);
    std::remove(file.c_str());
    for (const char* renderer : {"libprman.so", "RenderMan_for_Maya.so"})
        EXPECT_EQ(dlopen(renderer, RTLD_NOW | RTLD_NOLOAD), nullptr) << renderer;
}

}  // namespace
