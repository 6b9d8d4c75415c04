#include <charconv>
#include <chrono>
#include <string>
#include <vector>

#include "Procedurals.h"
#include "ReadSession.h"
#include "TimedSource.h"
#include "VariableSubstitution.h"
#include "os/ChildProcess.h"

namespace ri::reader {

namespace {

// How long a program that has answered may take to exit once its input is closed.
constexpr int kExitGraceMilliseconds = 2000;
constexpr int kBrokenOffGraceMilliseconds = 200;

// The program and its arguments, as the first string names them.
std::vector<std::string> splitOnWhiteSpace(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::string shortest(RtFloat value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace

bool expandRunProgram(char* const* strings, RtFloat detail) {
    if (!strings || !strings[0] || !strings[1]) {
        reportReadProblem("RunProgram: needs a program and a data string; nothing emitted");
        return false;
    }
    const std::string command = strings[0];
    const std::string dataString = strings[1];
    const std::string what = "RunProgram \"" + command + "\"";
    // The request is one line; a newline in the data would split it in two.
    if (dataString.find('\n') != std::string::npos) {
        reportReadProblem(what + ": the data string holds a newline and cannot be sent as one line; not run");
        return false;
    }
    const ReadLimits limits = currentReadOptions().limits;
    const int silence = limits.programSilenceMilliseconds;
    os::ChildProcess child;
    std::string why;
    if (!child.start(splitOnWhiteSpace(substituteVariables(command)), &why)) {
        reportReadProblem(what + ": cannot start: " + why + "; nothing emitted");
        return false;
    }
    const auto deadline =
        TimedSource::Clock::now() + std::chrono::milliseconds(limits.programTotalMilliseconds);
    if (!child.write(shortest(detail) + " " + dataString + "\n", silence, &why)) {
        const std::string ended = child.finish(0);
        reportReadProblem(what + ": cannot send the request: " + why + (ended.empty() ? "" : "; it " + ended));
        return false;
    }
    TimedSource answer(child.output(), silence, deadline, limits.programTotalMilliseconds, limits.maxAnswerBytes);
    ReadRequest request;
    request.name = what;
    request.endByte = true;
    request.detectGzip = false;
    bool complete = false;
    request.endByteSeen = &complete;
    {
        const ExpansionScope scope;
        readNested(answer, request, nullptr);
    }
    // A program that broke off its answer has usually just exited: a moment to reap it.
    const std::string ended = child.finish(complete                ? kExitGraceMilliseconds
                                           : answer.limitReached() ? 0
                                                                   : kBrokenOffGraceMilliseconds);
    // The limit has been reported where the answer stopped.
    if (answer.limitReached()) return true;
    if (!complete) {
        reportReadProblem(what + ": the answer ended without its end byte 0377" +
                          (ended.empty() ? "" : "; the program " + ended));
    } else if (!ended.empty()) {
        reportReadProblem(what + ": the program " + ended);
    }
    return true;
}

void runProgram(RtPointer data, RtFloat detail) { expandRunProgram(static_cast<char* const*>(data), detail); }

}  // namespace ri::reader
