// The bridge library under test, loaded the way its consumers load it: by its load name,
// resolving the plain export "getIPrman".
#pragma once

#include <gtest/gtest.h>

#include "BridgeVariant.h"
#include "os/Platform.h"

// What the object held right after the library was loaded, before any test touched it.
struct BridgeState {
    int version = 0;
    int level = 0;
    bool expandProcedurals = true;
};

class LoadedBridge : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (library != nullptr) return;
        library = os::openLibrary(BRIDGE_LOAD_NAME);
        ASSERT_NE(library, nullptr) << BRIDGE_LOAD_NAME << ": " << os::lastLibraryError();
        getIPrman = reinterpret_cast<IPrman* (*)()>(os::findSymbol(library, "getIPrman"));
        ASSERT_NE(getIPrman, nullptr) << os::lastLibraryError();
        IPrman* fresh = getIPrman();
        ASSERT_NE(fresh, nullptr);
        freshState = {fresh->GetVersion(), fresh->GetLevel(), fresh->expandProcedurals};
    }

    static inline BridgeState freshState;

    void SetUp() override {
        ASSERT_NE(getIPrman, nullptr);
        prman = getIPrman();
        ASSERT_NE(prman, nullptr);
    }

    // Stays loaded for the whole program: consumers keep their bridge loaded too.
    static inline os::LibraryHandle library = nullptr;
    static inline IPrman* (*getIPrman)() = nullptr;
    IPrman* prman = nullptr;
};
