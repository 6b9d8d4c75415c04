// Gathers the tokens of each request and hands the request to its replay function.
// A request ends where the next one begins, so a bad request is reported and skipped
// and reading goes on with the next request.
#pragma once

#include <string>
#include <vector>

#include "Argument.h"
#include "Diagnostics.h"
#include "RibTokenizer.h"

namespace ri::reader {

// What a read does with comments: replays them as archive records, or hands them to
// a ReadArchive callback instead.
using CommentCallback = void (*)(char* type, char* format, ...);

class RibParser {
  public:
    RibParser(RibTokenizer& tokenizer, Diagnostics& diagnostics, CommentCallback onComment = nullptr)
        : tokenizer_(tokenizer), diagnostics_(diagnostics), onComment_(onComment) {}

    // Reads to the end of the input, replaying every request.
    void run();

  private:
    void startRequest();
    void addValue();
    void readArray();
    void finishRequest();
    void fail(const std::string& why);
    void comment();
    void replayComment(bool structural, const std::string& text);

    RibTokenizer& tokenizer_;
    Diagnostics& diagnostics_;
    CommentCallback onComment_;
    Token token_;

    bool inRequest_ = false;
    bool requestFailed_ = false;
    std::string request_;
    int requestLine_ = 0;
    // Reused from request to request, so their buffers keep their capacity.
    std::vector<Argument> arguments_;
    std::size_t argumentCount_ = 0;
    // Comments met among a request's arguments are replayed after the request, so
    // that nothing changes order.
    std::vector<std::pair<bool, std::string>> heldComments_;
};

}  // namespace ri::reader
