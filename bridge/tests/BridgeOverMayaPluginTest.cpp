// The bridge over the Maya renderer plug-in stand-in: an option set through the bridge is
// answered by the plug-in's RxOption, asked through slot 120.
#include <cstdio>
#include <string>

#include "LoadedBridge.h"

namespace {

using BridgeOverMayaPlugin = LoadedBridge;

TEST_F(BridgeOverMayaPlugin, RxOptionAnswersFromTheOpenStream) {
    const std::string path = ::testing::TempDir() + "bridge_rxoption.rib";
    char user[] = "user", shadingrate[] = "float shadingrate", query[] = "user:shadingrate", unknown[] = "user:none";
    RtFloat rate = 0.25f;
    prman->Begin(const_cast<char*>(path.c_str()));
    prman->Option(user, shadingrate, &rate, RI_NULL);

    float result = 0.f;
    RxInfoType_t resultType = RxInfoMatrix;
    int resultCount = 0;
    EXPECT_EQ(prman->RxOption(query, &result, sizeof result, &resultType, &resultCount), 0);
    EXPECT_EQ(result, 0.25f);
    EXPECT_EQ(resultType, RxInfoFloat);
    EXPECT_EQ(resultCount, 1);
    EXPECT_NE(prman->RxOption(unknown, &result, sizeof result, &resultType, &resultCount), 0);

    prman->End();
    std::remove(path.c_str());
}

}  // namespace
