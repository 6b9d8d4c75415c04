// Gathers the tokens of each request and hands the request to its replay function.
// A request ends where the next one begins, so a bad request is reported and skipped
// and reading goes on with the next request.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Argument.h"
#include "Diagnostics.h"
#include "ReadBudget.h"
#include "RibTokenizer.h"

namespace ri::reader {

// What a read does with comments: replays them as archive records, or hands them to
// a ReadArchive callback instead.
using CommentCallback = void (*)(char* type, char* format, ...);

class RibParser {
  public:
    // Without a budget the parser keeps to default limits of its own.
    RibParser(RibTokenizer& tokenizer, Diagnostics& diagnostics, CommentCallback onComment = nullptr,
              ReadBudget* budget = nullptr)
        : tokenizer_(tokenizer),
          diagnostics_(diagnostics),
          onComment_(onComment),
          ownBudget_(ReadLimits{}),
          budget_(budget ? *budget : ownBudget_) {}

    // Reads to the end of the input, replaying every request, or until a limit of
    // the file or of the read is reached.
    void run();

  private:
    // The next token into token_; stops the file when it comes after too much input
    // that yielded no request.
    void nextToken();
    void startRequest();
    void addValue();
    void readArray();
    void finishRequest();
    void fail(const std::string& why);
    // A problem after which this file is not read any further.
    void stop(const std::string& why);
    void comment();
    void replayComment(bool structural, std::string text);
    // Counts a value against the limits of one request; false once past them.
    bool fitsRequest(const Token& value);
    bool fitsNumbers(std::size_t count);
    bool fitsString(std::size_t bytes);
    // Strings cannot carry a NUL byte through a request: it is written as the text
    // "\000", and that change is a problem of the request.
    void keepNul(std::string& text);
    static void writerReported(void* parser, const char* text);

    RibTokenizer& tokenizer_;
    Diagnostics& diagnostics_;
    CommentCallback onComment_;
    ReadBudget ownBudget_;
    ReadBudget& budget_;
    Token token_;
    bool stopped_ = false;

    bool inRequest_ = false;
    bool requestFailed_ = false;
    // Where the input stood before the current token, and where the token that failed
    // the current request began.
    std::uint64_t tokenStart_ = 0;
    std::uint64_t failedAt_ = 0;
    std::string request_;
    int requestLine_ = 0;
    // Where the current request's name ended, and whether the input ended right there.
    std::uint64_t requestNameEnd_ = 0;
    bool nameEndsInput_ = false;
    // What the current request holds, against the limits of one request.
    std::uint64_t numbers_ = 0;
    std::uint64_t strings_ = 0;
    std::uint64_t textBytes_ = 0;
    // Reused from request to request, so their buffers keep their capacity.
    std::vector<Argument> arguments_;
    std::size_t argumentCount_ = 0;
    // Comments met among a request's arguments are replayed after the request, so
    // that nothing changes order.
    std::vector<std::pair<bool, std::string>> heldComments_;
    // Where the library's own reports about a replayed request are pinned.
    int replayLine_ = 0;
    const char* replayRequest_ = nullptr;
};

}  // namespace ri::reader
