// Runs Ri calls into a temporary RIB file and hands back what was written and what
// was reported on standard error.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "FileText.h"
#include "ri.h"

namespace ri::test {

inline const std::string kHeader = "##RenderMan RIB\nversion 3.04\n";

using test_support::readFile;

struct Written {
    std::string file;    // everything in the file
    std::string errors;  // what the calls reported
    // The file after the header every stream starts with.
    std::string body() const {
        return file.compare(0, kHeader.size(), kHeader) == 0 ? file.substr(kHeader.size()) : file;
    }
};

class RibFileTest : public ::testing::Test {
  protected:
    std::string path() const {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        return ::testing::TempDir() + name + ".rib";
    }

    // RiBegin on a fresh file, the calls, RiEnd.
    Written write(const std::function<void()>& calls) {
        const std::string file = path();
        std::remove(file.c_str());
        ::testing::internal::CaptureStderr();
        RiBegin(const_cast<RtToken>(file.c_str()));
        calls();
        RiEnd();
        Written written;
        written.errors = ::testing::internal::GetCapturedStderr();
        written.file = readFile(file);
        std::remove(file.c_str());
        return written;
    }
};

// A string parameter's value is the address of a char*.
struct StringValue {
    explicit StringValue(const char* text) : pointer(const_cast<char*>(text)) {}
    RtPointer value() { return &pointer; }
    char* pointer;
};

inline RtToken tok(const char* text) { return const_cast<RtToken>(text); }

}  // namespace ri::test
