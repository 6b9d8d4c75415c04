// Keeps the recording plug-in loaded for a test and starts each test with a fresh record.
#pragma once

#include <gtest/gtest.h>

#include "RecordingContext.h"
#include "RecordingExporter.h"
#include "os/Platform.h"

namespace ribgen_test {

class ExporterFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        library = os::openLibrary(kRecordingExporter);
        ASSERT_NE(library, nullptr) << os::lastLibraryError();
        auto stateOf = reinterpret_cast<RecordingStateFunction>(os::findSymbol(library, kRecordingStateName));
        ASSERT_NE(stateOf, nullptr);
        exporter = stateOf();
        *exporter = RecordingExporterState();
    }
    void TearDown() override { os::closeLibrary(library); }

    // A string argument as a host passes it: the address of a string pointer.
    static RtPointer stringValue(const char*& text) { return &text; }

    os::LibraryHandle library = nullptr;
    RecordingExporterState* exporter = nullptr;
    RecordingContext host;
};

inline RtToken tok(const char* text) { return const_cast<RtToken>(text); }

}  // namespace ribgen_test
