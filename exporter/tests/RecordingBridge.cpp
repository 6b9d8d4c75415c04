// A bridge library for hairrib's tests: its IPrman records every call and, at End,
// writes the record as text into the file that Begin named, so a test reads what
// the program asked for, in order.
#include <cstdio>
#include <fstream>
#include <string>

#include "os/Platform.h"
#include "support/RecordingPrman.h"

namespace {

class LoggingPrman : public RecordingPrman {
  public:
    void Begin(RtToken name) override {
        output_ = name;
        RecordingPrman::Begin(name);
    }
    void End() override {
        RecordingPrman::End();
        std::ofstream log(output_, std::ios::binary);  // the same bytes on every platform
        for (const std::string& call : calls) log << call << '\n';
    }

  private:
    std::string output_;
};

LoggingPrman prman;

// Leaves a mark in the working folder, so a test can tell whether it was loaded.
struct LoadMark {
    LoadMark() {
        if (std::FILE* mark = std::fopen("bridge-was-loaded", "w")) std::fclose(mark);
    }
} loadMark;

}  // namespace

HAIR_EXPORT IPrman* getIPrman() { return &prman; }
