#include "RibParser.h"

#include <optional>

#include "Report.h"
#include "RequestArguments.h"
#include "ReadSession.h"
#include "RequestTable.h"
#include "RibStream.h"
#include "UndeclaredParameters.h"
#include "VerbatimRequest.h"
#include "ri.h"

namespace ri::reader {

namespace {
// The header every written stream starts with; the stream being written has its own.
bool isStreamHeader(bool structural, const std::string& text) {
    return structural && text.rfind("RenderMan RIB", 0) == 0;
}

bool endsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A plain comment whose text begins with '#' (after spaces) is written with one more
// space after its '#', or it would read back as a structure comment: that space is
// taken off again here.
void unescapeComment(bool structural, std::string& text) {
    if (structural || text.size() < 2 || text[0] != ' ') return;
    const std::size_t first = text.find_first_not_of(' ');
    if (first != std::string::npos && text[first] == '#') text.erase(0, 1);
}

std::string exceeds(const char* what, std::uint64_t limit) {
    return std::string(what) + " exceeds " + std::to_string(limit);
}
}  // namespace

void RibParser::run() {
    ReportRedirect redirect(&RibParser::writerReported, this);
    while (!stopped_) {
        if (budget_.exhausted()) {
            // Whoever reached the limit has said so; what is left of this file is dropped.
            inRequest_ = false;
            finishRequest();
            return;
        }
        nextToken();
        if (stopped_) return;
        switch (token_.kind) {
            case TokenKind::End:
                // Input cut short may have cut the last request short too: better
                // lost than replayed with arguments missing.
                if (tokenizer_.endedEarly()) inRequest_ = false;
                nameEndsInput_ = inRequest_ && argumentCount_ == 0 && tokenizer_.offset() == requestNameEnd_;
                finishRequest();
                if (!tokenizer_.failure().empty())
                    diagnostics_.problem(tokenizer_.line(), nullptr, "input ends early: " + tokenizer_.failure());
                return;
            case TokenKind::Request:
                finishRequest();
                startRequest();
                requestNameEnd_ = tokenizer_.offset();
                break;
            case TokenKind::Comment:
                comment();
                if (stopped_) return;
                break;
            case TokenKind::Error:
                if (token_.errorScope == ErrorScope::Input) {
                    stop(token_.text);
                } else if (token_.errorScope == ErrorScope::RequestName) {
                    // It stands where a request begins: the request before it is whole.
                    finishRequest();
                    fail(token_.text);
                } else {
                    fail(token_.text);
                }
                break;
            case TokenKind::ArrayBegin:
                readArray();
                break;
            case TokenKind::ArrayEnd:
                fail("']' without '['");
                break;
            default:
                addValue();
                break;
        }
    }
}

void RibParser::nextToken() {
    tokenStart_ = tokenizer_.offset();
    tokenizer_.next(token_);
    // What follows a problem yields nothing up to the next request. Input that goes on
    // like that for long is not RIB at all (a gzip of NULs, a device's contents), and
    // would cost its whole length for one problem.
    const std::uint64_t limit = budget_.limits().maxBytesWithoutRequest;
    if (requestFailed_ && tokenizer_.offset() - failedAt_ > limit)
        stop(exceeds("the input that yields no request after a problem", limit) + " bytes");
}

void RibParser::startRequest() {
    inRequest_ = true;
    requestFailed_ = false;
    request_ = token_.text;
    requestLine_ = token_.line;
    argumentCount_ = 0;
    numbers_ = strings_ = textBytes_ = 0;
}

void RibParser::fail(const std::string& why) {
    if (requestFailed_) return;
    // Outside a request the problem belongs to no request; what follows it up to the
    // next request is skipped all the same.
    diagnostics_.problem(token_.line, inRequest_ ? request_.c_str() : nullptr, why);
    requestFailed_ = true;
    inRequest_ = true;
    failedAt_ = tokenStart_;
}

void RibParser::stop(const std::string& why) {
    diagnostics_.problem(token_.line, inRequest_ && !request_.empty() ? request_.c_str() : nullptr, why);
    inRequest_ = false;
    finishRequest();
    stopped_ = true;
}

bool RibParser::fitsRequest(const Token& value) {
    switch (value.kind) {
        case TokenKind::String:
            return fitsString(value.text.size());
        case TokenKind::RealArray:
            return fitsNumbers(value.reals.size());
        default:
            return fitsNumbers(1);
    }
}

bool RibParser::fitsNumbers(std::size_t count) {
    const std::uint64_t limit = budget_.limits().maxRequestNumbers;
    numbers_ += count;
    if (numbers_ <= limit) return true;
    stop(exceeds("the request's numbers number more than", limit));
    return false;
}

bool RibParser::fitsString(std::size_t bytes) {
    const ReadLimits& limits = budget_.limits();
    textBytes_ += bytes;
    if (++strings_ > limits.maxRequestStrings) {
        stop(exceeds("the request's strings number more than", limits.maxRequestStrings));
        return false;
    }
    if (textBytes_ > limits.maxTextBytes) {
        stop(exceeds("the text of the request's strings", limits.maxTextBytes) + " bytes");
        return false;
    }
    return true;
}

void RibParser::keepNul(std::string& text) {
    std::size_t at = text.find('\0');
    if (at == std::string::npos) return;
    for (; at != std::string::npos; at = text.find('\0', at + 4)) text.replace(at, 1, "\\000");
    diagnostics_.problem(token_.line, inRequest_ ? request_.c_str() : nullptr,
                         "a string holds a NUL byte, which a request cannot carry; written as the text \\000");
}

void RibParser::addValue() {
    if (!inRequest_) {
        fail("a value outside any request");
        return;
    }
    if (requestFailed_) return;
    if (argumentCount_ == budget_.limits().maxRequestArguments) {
        stop(exceeds("the request's arguments number more than", budget_.limits().maxRequestArguments));
        return;
    }
    if (!fitsRequest(token_)) return;
    if (argumentCount_ == arguments_.size()) arguments_.emplace_back();
    Argument& a = arguments_[argumentCount_++];
    switch (token_.kind) {
        case TokenKind::Integer:
            a.clear(Argument::Kind::Number);
            a.reals.push_back(token_.real);
            a.integers.push_back(token_.integer);
            break;
        case TokenKind::Real:
            a.clear(Argument::Kind::Number);
            a.reals.push_back(token_.real);
            a.integral = false;
            break;
        case TokenKind::String:
            a.clear(Argument::Kind::String);
            keepNul(token_.text);
            a.strings.push_back(std::move(token_.text));
            break;
        case TokenKind::RealArray:
            a.clear(Argument::Kind::Numbers);
            a.integral = false;
            // Swapped, not copied: both keep their capacity for the next array.
            a.reals.swap(token_.reals);
            if (a.reals.empty()) a.kind = Argument::Kind::EmptyArray;
            break;
        default:
            break;
    }
}

void RibParser::readArray() {
    const bool keep = inRequest_ && !requestFailed_;
    if (!inRequest_) fail("an array outside any request");
    Argument* a = nullptr;
    if (keep) {
        if (argumentCount_ == budget_.limits().maxRequestArguments) {
            stop(exceeds("the request's arguments number more than", budget_.limits().maxRequestArguments));
            return;
        }
        if (argumentCount_ == arguments_.size()) arguments_.emplace_back();
        a = &arguments_[argumentCount_++];
        a->clear(Argument::Kind::EmptyArray);
    }
    for (;;) {
        nextToken();
        if (stopped_) return;
        switch (token_.kind) {
            case TokenKind::ArrayEnd:
                return;
            case TokenKind::Integer:
            case TokenKind::Real:
                if (!a) break;
                if (a->kind == Argument::Kind::Strings) {
                    fail("an array mixes numbers and strings");
                    a = nullptr;
                    break;
                }
                if (!fitsRequest(token_)) return;
                a->kind = Argument::Kind::Numbers;
                a->reals.push_back(token_.real);
                if (a->integral) {
                    if (token_.kind == TokenKind::Integer)
                        a->integers.push_back(token_.integer);
                    else
                        a->integral = false;
                }
                break;
            case TokenKind::String:
                if (!a) break;
                if (a->kind == Argument::Kind::Numbers) {
                    fail("an array mixes numbers and strings");
                    a = nullptr;
                    break;
                }
                if (!fitsRequest(token_)) return;
                a->kind = Argument::Kind::Strings;
                keepNul(token_.text);
                a->strings.push_back(token_.text);
                break;
            case TokenKind::Comment:
                comment();
                if (stopped_) return;
                break;
            case TokenKind::Error:
                if (token_.errorScope == ErrorScope::Input) {
                    stop(token_.text);
                    return;
                }
                fail(token_.text);
                a = nullptr;
                break;
            case TokenKind::End:
                fail("array not closed before the end of the input");
                return;
            default:
                // A request name, '[' or a binary array inside an array: the array
                // was never closed. Stop here so the request is not lost with it.
                fail("array not closed");
                if (token_.kind == TokenKind::Request) {
                    finishRequest();
                    startRequest();
                }
                return;
        }
    }
}

void RibParser::finishRequest() {
    if (inRequest_ && !requestFailed_) {
        std::string limit = budget_.takeRequest();
        const bool opens = endsWith(request_, "Begin");
        if (limit.empty() && opens) limit = budget_.enterBlock();
        if (!limit.empty()) {
            diagnostics_.problem(requestLine_, request_.c_str(), limit);
        } else {
            replayLine_ = requestLine_;
            replayRequest_ = request_.c_str();
            RequestArguments arguments(arguments_, argumentCount_, request_.c_str(), diagnostics_, requestLine_);
            const UndeclaredParameterScope carried(arguments.undeclaredParameters());
            observeRequest(request_, arguments_, argumentCount_, requestLine_);
            // A request in a branch the renderer does not take is written as read and
            // sets nothing that later requests look up.
            std::optional<ValuesNotKept> untaken;
            if (!inTakenBranch()) untaken.emplace();
            if (!replayRequest(request_, arguments)) {
                // A name no request has, with not even a line end after it, is most
                // likely a request the input was cut short in; it is not carried.
                if (nameEndsInput_)
                    diagnostics_.problem(requestLine_, request_.c_str(),
                                         "the input ends inside this name, which no request has: it was cut short");
                else if (writeVerbatim(request_, arguments_, argumentCount_))
                    diagnostics_.noteOnce(request_, requestLine_, request_.c_str(),
                                          "not a request this library knows; carried as read");
            } else if (!arguments.ok()) {
                diagnostics_.problem(requestLine_, request_.c_str(), arguments.error());
            }
            replayRequest_ = nullptr;
            if (!opens && endsWith(request_, "End")) budget_.leaveBlock();
        }
    }
    inRequest_ = false;
    requestFailed_ = false;
    argumentCount_ = 0;
    for (auto& [structural, text] : heldComments_) replayComment(structural, std::move(text));
    heldComments_.clear();
}

void RibParser::comment() {
    keepNul(token_.text);
    if (inRequest_) {
        // Held until the request ends, so they count as strings of the request.
        if (!fitsString(token_.text.size())) return;
        heldComments_.emplace_back(token_.structural, token_.text);
    } else
        replayComment(token_.structural, token_.text);
}

void RibParser::replayComment(bool structural, std::string text) {
    if (isStreamHeader(structural, text)) return;
    unescapeComment(structural, text);
    RtToken type = structural ? RI_STRUCTURE : RI_COMMENT;
    if (onComment_)
        onComment_(type, const_cast<char*>("%s"), text.c_str());
    else
        RiArchiveRecord(type, "%s", text.c_str());
}

void RibParser::writerReported(void* parser, const char* text) {
    auto& self = *static_cast<RibParser*>(parser);
    self.diagnostics_.problem(self.replayLine_, self.replayRequest_, text);
}

}  // namespace ri::reader
