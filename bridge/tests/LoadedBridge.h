// The bridge library under test, loaded the way its consumers load it: by its load name,
// resolving the plain export "getIPrman".
#pragma once

#include <gtest/gtest.h>

#include "BridgeVariant.h"
#include "os/Platform.h"

#if defined(BRIDGE_BUILT_IN)
#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

// The bridge source is compiled into this program: its exports are the program's own,
// and are still found by name, as a consumer finds them.
inline constexpr const char* kBridgeName = "the test program";
inline os::LibraryHandle openBridge() {
#if defined(_WIN32)
    return GetModuleHandleA(nullptr);
#else
    return dlopen(nullptr, RTLD_NOW);
#endif
}
#else
inline constexpr const char* kBridgeName = BRIDGE_LOAD_NAME;
inline os::LibraryHandle openBridge() { return os::openLibrary(BRIDGE_LOAD_NAME); }
#endif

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
        library = openBridge();
        ASSERT_NE(library, nullptr) << kBridgeName << ": " << os::lastLibraryError();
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
