#include "RibParser.h"

#include "RequestArguments.h"
#include "RequestTable.h"
#include "UndeclaredParameters.h"
#include "VerbatimRequest.h"
#include "ri.h"

namespace ri::reader {

namespace {
// The header every written stream starts with; the stream being written has its own.
bool isStreamHeader(bool structural, const std::string& text) {
    return structural && text.rfind("RenderMan RIB", 0) == 0;
}
}  // namespace

void RibParser::run() {
    for (;;) {
        tokenizer_.next(token_);
        switch (token_.kind) {
            case TokenKind::End:
                // Input cut short may have cut the last request short too: better
                // lost than replayed with arguments missing.
                if (tokenizer_.endedEarly()) inRequest_ = false;
                finishRequest();
                if (!tokenizer_.failure().empty())
                    diagnostics_.problem(tokenizer_.line(), nullptr, "input ends early: " + tokenizer_.failure());
                return;
            case TokenKind::Request:
                finishRequest();
                startRequest();
                break;
            case TokenKind::Comment:
                comment();
                break;
            case TokenKind::Error:
                fail(token_.text);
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

void RibParser::startRequest() {
    inRequest_ = true;
    requestFailed_ = false;
    request_ = token_.text;
    requestLine_ = token_.line;
    argumentCount_ = 0;
}

void RibParser::fail(const std::string& why) {
    if (requestFailed_) return;
    // Outside a request the problem belongs to no request; what follows it up to the
    // next request is skipped all the same.
    diagnostics_.problem(token_.line, inRequest_ ? request_.c_str() : nullptr, why);
    requestFailed_ = true;
    inRequest_ = true;
}

void RibParser::addValue() {
    if (!inRequest_) {
        fail("a value outside any request");
        return;
    }
    if (requestFailed_) return;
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
        if (argumentCount_ == arguments_.size()) arguments_.emplace_back();
        a = &arguments_[argumentCount_++];
        a->clear(Argument::Kind::EmptyArray);
    }
    for (;;) {
        tokenizer_.next(token_);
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
                a->kind = Argument::Kind::Strings;
                a->strings.push_back(token_.text);
                break;
            case TokenKind::Comment:
                comment();
                break;
            case TokenKind::Error:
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
        RequestArguments arguments(arguments_, argumentCount_, request_.c_str(), diagnostics_, requestLine_);
        const UndeclaredParameterScope carried(arguments.undeclaredParameters());
        if (!replayRequest(request_, arguments)) {
            if (writeVerbatim(request_, arguments_, argumentCount_))
                diagnostics_.noteOnce(request_, requestLine_, request_.c_str(),
                                      "not a request this library knows; carried as read");
        } else if (!arguments.ok()) {
            diagnostics_.problem(requestLine_, request_.c_str(), arguments.error());
        }
    }
    inRequest_ = false;
    requestFailed_ = false;
    argumentCount_ = 0;
    for (auto& [structural, text] : heldComments_) replayComment(structural, text);
    heldComments_.clear();
}

void RibParser::comment() {
    if (inRequest_)
        heldComments_.emplace_back(token_.structural, token_.text);
    else
        replayComment(token_.structural, token_.text);
}

void RibParser::replayComment(bool structural, const std::string& text) {
    if (isStreamHeader(structural, text)) return;
    RtToken type = structural ? RI_STRUCTURE : RI_COMMENT;
    if (onComment_)
        onComment_(type, const_cast<char*>("%s"), text.c_str());
    else
        RiArchiveRecord(type, "%s", text.c_str());
}

}  // namespace ri::reader
