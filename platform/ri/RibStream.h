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
#include "AttributeStore.h"
#include "BinaryEncoder.h"
#include "DeclarationTable.h"
#include "HandleBook.h"
#include "OptionStore.h"
#include "OutputSink.h"
#include "ThreadPool.h"

namespace ri {

// If, Archive, Resource and the edit blocks only wrap what they hold: a frame or world
// may open inside them (production frames wrap their world in a resource block).
enum class Block {
    Frame,
    World,
    Attribute,
    Transform,
    Motion,
    Solid,
    Object,
    Archive,
    Resource,
    If,
    Edit,
    EditAttribute,
    EditWorld
};
constexpr std::size_t kBlockKinds = 13;

// While one lives on a thread, a block that the nesting rules refuse, an end without
// its begin, and Else outside IfBegin are reported and still written: a RIB read and
// written back keeps every request it holds, and the renderer that reads it judges.
class BlocksAsRead {
  public:
    BlocksAsRead();
    ~BlocksAsRead();
    BlocksAsRead(const BlocksAsRead&) = delete;
    BlocksAsRead& operator=(const BlocksAsRead&) = delete;
    static bool active();

  private:
    bool previous_;
};

// While one lives on a thread, Option and Attribute requests are written but the values
// they set are not kept: a reader writes back the requests of a conditional branch the
// renderer does not take, and they must decide nothing that later requests look up.
class ValuesNotKept {
  public:
    ValuesNotKept();
    ~ValuesNotKept();
    ValuesNotKept(const ValuesNotKept&) = delete;
    ValuesNotKept& operator=(const ValuesNotKept&) = delete;
    static bool active();

  private:
    bool previous_;
};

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
    // A stream whose requests go to a consumer in the process, not to bytes (see
    // RibEncoder.h); false, with the problem reported, when a stream is already open.
    static bool begin(RibEncoder& consumer);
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
    void writeRaw(std::string_view bytes) {
        if (consumer_) return;
        sink_->write(bytes.data(), bytes.size());
        binaryRequestLast_ = false;
    }

    // Lights and objects made by C callers are numbered 1, 2, ... in the order they are
    // made; those a file read into the stream named keep its number or name.
    HandleBook& lights() { return lights_; }
    HandleBook& objects() { return objects_; }
    // An object that is defined and whose definition is closed.
    bool isObject(const void* handle) const { return handle != openObject_ && objects_.knows(handle); }
    void openObject(const void* handle) { openObject_ = handle; }

    SizingState& sizing() { return sizing_; }
    OptionStore& options() { return options_; }
    const AttributeStore& attributes() const { return attributes_; }
    // Blocks open now, for a reader that checks what its input left open.
    std::size_t openBlockCount() const { return blocks_.size(); }
    const DeclarationTable& declarations() const { return declarations_; }

  private:
    RibStream(std::unique_ptr<OutputSink> sink, RibEncoder* consumer);
    void closeBlockOnTop(const char* call);
    void endBlockUnder(const char* call, Block block);
    void setBinary(bool binary);
    // Points the request that follows at the consumer, or away from it when a renderer
    // does not act on it, or the reader has (`actedOn`).
    void routeRequest(bool actedOn);
    void setThreads(unsigned threads);
    void threadsOption(const char* call, const ParameterDeclaration* declaration, RtPointer value);
    // Keeps what an Option or Attribute request sets, for later queries and conditions.
    void keepValue(const char* call, const ParameterScope& scope, std::string_view name, ParameterType type,
                   ValueStorage storage, std::size_t n, RtPointer value);

    // Declared before the sink, which may still hand it work as the stream closes.
    std::shared_ptr<ThreadPool> pool_;
    unsigned maxThreads_;
    std::unique_ptr<OutputSink> sink_;
    AsciiEncoder ascii_;
    BinaryEncoder binary_;
    RibEncoder* encoder_;
    // Where the requests go instead of the sink, if anywhere; a request a renderer does
    // not act on goes to `unused_`.
    RibEncoder* consumer_;
    std::unique_ptr<RibEncoder> unused_;
    bool bodyStarted_ = false;
    // Whether the last bytes written are a binary request, which no line end closes.
    bool binaryRequestLast_ = false;

    DeclarationTable declarations_;
    SizingState sizing_;
    std::vector<SizingState> savedSizing_;
    OptionStore options_;
    std::vector<OptionStore> savedOptions_;
    // Scoped by the blocks that save the sizing state.
    AttributeStore attributes_;
    std::vector<Block> blocks_;
    std::array<std::size_t, kBlockKinds> openBlocks_{};
    HandleBook lights_;
    HandleBook objects_;
    const void* openObject_ = nullptr;
};

}  // namespace ri
