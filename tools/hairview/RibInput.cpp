#include "RibInput.h"

#include <fcntl.h>
#include <unistd.h>

#include <new>
#include <thread>

#include "OutputLossWatch.h"
#include "RibCurveGatherer.h"
#include "reader/ByteSource.h"
#include "reader/RibReader.h"
#include "reader/RibTokenizer.h"
#include "ri.h"

namespace hairview {

namespace {

using ri::reader::Token;
using ri::reader::TokenKind;

// Turns the tokens of one stream into requests for the gatherer. The stream is the
// library's own output, so a token it cannot read is a fault of the stream itself.
void gather(ri::reader::ByteSource& source, RibCurveGatherer& gatherer, std::uint64_t& faults) {
    ri::reader::RibTokenizer tokenizer(source);
    RibRequest request;
    RibValue* array = nullptr;  // the array being read, inside [ ]
    Token token;
    auto finish = [&] {
        if (!request.name.empty()) gatherer.take(request);
        request.name.clear();
        request.arguments.clear();
        array = nullptr;
    };
    for (tokenizer.next(token); token.kind != TokenKind::End; tokenizer.next(token)) {
        switch (token.kind) {
            case TokenKind::Request:
                finish();
                request.name = token.text;
                break;
            case TokenKind::ArrayBegin:
                request.arguments.emplace_back();
                array = &request.arguments.back();
                array->isArray = true;
                break;
            case TokenKind::ArrayEnd:
                array = nullptr;
                break;
            case TokenKind::Integer:
            case TokenKind::Real:
                if (array == nullptr) request.arguments.emplace_back();
                (array ? *array : request.arguments.back()).numbers.push_back(token.real);
                break;
            case TokenKind::String:
                if (array == nullptr) request.arguments.emplace_back();
                (array ? *array : request.arguments.back()).isString = true;
                (array ? *array : request.arguments.back()).strings.push_back(token.text);
                break;
            case TokenKind::RealArray:
                if (array == nullptr) {
                    request.arguments.emplace_back();
                    request.arguments.back().isArray = true;
                }
                (array ? *array : request.arguments.back())
                    .numbers.insert((array ? *array : request.arguments.back()).numbers.end(), token.reals.begin(),
                                    token.reals.end());
                break;
            case TokenKind::Comment:
                break;
            case TokenKind::Error:
            case TokenKind::End:
                ++faults;
                break;
        }
    }
    finish();
    if (tokenizer.endedEarly()) ++faults;
}

}  // namespace

bool readRibStrands(const std::string& path, StrandSet& strands, std::string& error, std::uint64_t maxPoints) {
    // The library writes the expanded stream into a pipe, as binary RIB, and a second
    // thread gathers the curves from the other end as they come: the stream is never
    // held whole, and reading the file and following its requests run side by side.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        error = "cannot make a pipe";
        return false;
    }
    RibCurveGatherer gatherer(maxPoints);
    std::uint64_t streamFaults = 0;
    bool outOfMemory = false;
    std::thread reader([&] {
        ri::reader::DescriptorSource source(ends[0], true);
        try {
            gather(source, gatherer, streamFaults);
        } catch (const std::bad_alloc&) {
            // The writer keeps writing until the read is over: the pipe is drained so
            // that it never waits on a reader that has stopped.
            outOfMemory = true;
            unsigned char sink[1 << 16];
            while (source.read(sink, sizeof sink) > 0) {
            }
        }
    });
    RiErrorHandler(output_loss_watch::handler);
    std::string stream = "/proc/self/fd/" + std::to_string(ends[1]);
    RiBegin(&stream[0]);
    RtToken format = const_cast<RtToken>("binary");
    RtToken compression = const_cast<RtToken>("none");
    RiOption(const_cast<RtToken>("rib"), "format", &format, "compression", &compression, RI_NULL);
    ri::ReadOptions options;
    options.expandProcedurals = true;
    const std::uint64_t problems = ri::readRibFile(path.c_str(), options);
    RiEnd();
    // The library has closed its own opening of the pipe; closing ours ends the stream.
    close(ends[1]);
    reader.join();

    if (outOfMemory) {
        error = "not enough memory for its curves";
        return false;
    }
    if (problems > 0) {
        error = std::to_string(problems) + " problem(s) reading the file";
        return false;
    }
    if (output_loss_watch::outputLost() || streamFaults > 0) {
        error = "the expanded stream could not be read back";
        return false;
    }
    if (gatherer.problemCount() > 0) {
        error = gatherer.firstProblem();
        if (gatherer.problemCount() > 1) error += " (and " + std::to_string(gatherer.problemCount() - 1) + " more)";
        return false;
    }
    strands = gatherer.takeStrands();
    return true;
}

}  // namespace hairview
