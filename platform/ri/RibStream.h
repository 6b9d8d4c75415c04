// The RIB stream between RiBegin and RiEnd: its output, its encoding, the nesting of
// its blocks, and the state that decides how many values a parameter carries. Every
// Ri entry point writes through it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AsciiEncoder.h"
#include "BinaryEncoder.h"
#include "DeclarationTable.h"
#include "OptionStore.h"
#include "OutputSink.h"
#include "ThreadPool.h"

namespace ri {

// If and Archive blocks only wrap what they hold: a frame or world may open inside them.
enum class Block { Frame, World, Attribute, Transform, Motion, Solid, Object, Archive, Resource, If };
constexpr std::size_t kBlockKinds = 10;

// What sizes parameters and is saved and restored by frame, world and attribute blocks.
struct SizingState {
    int ustep = 3;  // the default basis is bezier in both directions
    int vstep = 3;
    int colorSamples = 3;
};

class RibStream {
  public:
    // The open stream, or null after reporting that the call came outside RiBegin/RiEnd.
    static RibStream* current(const char* call);
    // The open stream, or null; for queries that are not requests.
    static RibStream* active();
    static void begin(const char* name);
    static void end();

    ~RibStream();

    RibEncoder& request(Request request);
    // A request the library does not know, carried as it was read.
    RibEncoder& request(std::string_view name);
    // Ends the request, reporting values the encoding could not carry as they were.
    void endRequest(const char* call);

    // Writes each token and its values whose size is known on a primitive with these
    // class counts (or that a reader carries undeclared); reports the others and
    // leaves them out. The scope finds the renderers' declarations of a request;
    // those of an Option are also kept for later queries.
    void parameters(const char* call, const ClassCounts& counts, RtInt n, const RtToken tokens[],
                    const RtPointer values[], const ParameterScope& scope = {});

    // Opens a block when nesting allows it; the caller then writes the begin request.
    bool beginBlock(const char* call, Block block);
    // Whether the innermost open block is this one, as Else and ElseIf need.
    bool innermostIs(Block block) const { return !blocks_.empty() && blocks_.back() == block; }
    // Closes a block with its end request, first closing (and reporting) blocks opened
    // inside it and left open. An end without its begin is reported and not written.
    void endBlock(const char* call, Block block);

    // Interprets Option "rib": the encoding, compression and threads of what follows.
    void ribOption(const char* call, RtInt n, const RtToken tokens[], const RtPointer values[]);

    bool declare(const char* call, const char* name, const char* declaration);

    // Bytes written as they stand, between requests: archive records.
    void writeRaw(std::string_view bytes) { sink_->write(bytes.data(), bytes.size()); }

    // Lights and objects are numbered 1, 2, ... in the order they are made; the number
    // is the handle the caller gets and what the stream writes for it.
    RtInt nextLightNumber() { return ++lightCount_; }
    bool isLight(RtInt number) const { return number >= 1 && number <= lightCount_; }
    RtInt nextObjectNumber() { return ++objectCount_; }
    // An object that is defined and whose definition is closed.
    bool isObject(RtInt number) const { return number >= 1 && number <= objectCount_ && number != openObject_; }
    void openObject(RtInt number) { openObject_ = number; }

    SizingState& sizing() { return sizing_; }
    OptionStore& options() { return options_; }
    const DeclarationTable& declarations() const { return declarations_; }

  private:
    RibStream(std::unique_ptr<OutputSink> sink);
    void closeBlockOnTop(const char* call);
    void setBinary(bool binary);
    void setThreads(unsigned threads);
    void threadsOption(const char* call, const ParameterDeclaration* declaration, RtPointer value);

    // Declared before the sink, which may still hand it work as the stream closes.
    std::shared_ptr<ThreadPool> pool_;
    unsigned maxThreads_;
    std::unique_ptr<OutputSink> sink_;
    AsciiEncoder ascii_;
    BinaryEncoder binary_;
    RibEncoder* encoder_;
    bool bodyStarted_ = false;

    DeclarationTable declarations_;
    SizingState sizing_;
    std::vector<SizingState> savedSizing_;
    OptionStore options_;
    std::vector<OptionStore> savedOptions_;
    std::vector<Block> blocks_;
    std::array<std::size_t, kBlockKinds> openBlocks_{};
    RtInt lightCount_ = 0;
    RtInt objectCount_ = 0;
    RtInt openObject_ = 0;
};

}  // namespace ri
